#pragma once
// Reference counting: every engine and game object that owners share derives
// from Ref. An object starts with one reference held by its creator; factory
// functions hand it to the current autorelease pool, which drops that
// reference when it is drained (once per frame by the director).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

    // Every Ref comes from these, so that a test can see what reaches an
    // object after it is gone.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    // For tests: while on, a deleted object's memory is filled with 0xA5 at
    // once and kept until the mode goes off (then freed), so code that goes on
    // using an object whose last reference went meets garbage pointers and
    // fails (or crashes) at once instead of reading what the free left. Main
    // thread only.
    static void setWipeDeletedForTesting(bool on);

private:
    uint32_t refCount_ = 1;
};

// Releases every object handed to it, once per drain. The director drains the
// pool at the end of each frame; tests may drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object);
    void drain();
    size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

// Owning handle: retains what it stores, releases it when it lets go.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor): handles read like pointers
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }

    void reset() {
        T* old = p_;
        p_ = nullptr;
        if (old) old->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }
    bool operator!=(const T* p) const { return p_ != p; }

private:
    T* p_ = nullptr;
};

// Takes over the creator's reference of a freshly made object without an
// extra retain: RefPtr<Foo> f = adopt(new Foo).
template <class T>
RefPtr<T> adopt(T* p) {
    RefPtr<T> r(p);
    if (p) p->release();
    return r;
}

}  // namespace eng
