/*
 * Counts references to shared objects and destroys each one when its last reference is released.
 * autorelease() takes no extra reference: it lists the object in one shared pool, and drain()
 * later releases every entry once, so an object added twice is released twice. Deletion ends in
 * the class's operator delete, which frees the memory or, in wipe mode, fills and keeps it.
 */
#include "engine/Ref.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

namespace eng {

namespace {

bool g_wipeDeleted = false;
std::vector<void*>& wiped() {
    static std::vector<void*> kept;
    return kept;
}

}  // namespace

Ref::~Ref() = default;

void* Ref::operator new(std::size_t size) {
    return ::operator new(size);
}

void Ref::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (!g_wipeDeleted) {
        ::operator delete(p);
        return;
    }
    // The destructors have already run here. Because ~Ref is virtual, size is that of the most
    // derived class, so the whole object is overwritten.
    std::memset(p, 0xA5, size);
    wiped().push_back(p);
}

void Ref::setWipeDeletedForTesting(bool on) {
    g_wipeDeleted = on;
    if (on) return;
    for (void* p : wiped()) ::operator delete(p);
    wiped().clear();
}

void Ref::retain() {
    assert(refCount_ > 0 && "retain() on an object that was already freed");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release() called more often than retain()");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    // Objects are made on the main thread; the pool belongs to it.
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others:
    // those wait for the next drain.
    std::vector<Ref*> batch;
    // Swapping empties objects_ before the first release, so an add() made during the loop cannot
    // invalidate the iteration.
    batch.swap(objects_);
    for (Ref* o : batch) o->release();
}

}  // namespace eng
