#pragma once
// Reference-counted value objects: strings, arrays and dictionaries, as
// property lists are read into and as the game passes texts around.
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace eng {

// Reads a decimal integer the way the game reads every number in a text:
// leading spaces skipped, an optional sign, digits up to the first
// non-digit, 0 when there are none. Saturates instead of overflowing.
int parseDecimalInt(const char* text);

class String : public Ref {
public:
    explicit String(std::string s = {}) : s_(std::move(s)) {}
    // Autoreleased.
    static String* create(const std::string& s);

    const std::string& str() const { return s_; }
    const char* getCString() const { return s_.c_str(); }
    size_t length() const { return s_.size(); }
    int intValue() const { return parseDecimalInt(s_.c_str()); }
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    // "true"/"yes"/non-zero number.
    bool boolValue() const;
    int compare(const char* other) const { return s_.compare(other); }
    bool isEqual(const String* other) const { return other && other->s_ == s_; }
    void setString(std::string s) { s_ = std::move(s); }

private:
    std::string s_;
};

class Array : public Ref {
public:
    // Autoreleased.
    static Array* create();

    size_t count() const { return items_.size(); }
    // Null when out of range.
    Ref* objectAtIndex(size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
    // The element as a String, or null when it is none (or out of range).
    String* stringAtIndex(size_t i) const { return dynamic_cast<String*>(objectAtIndex(i)); }
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back().get(); }
    void addObject(Ref* object) { items_.emplace_back(object); }
    void insertObject(Ref* object, size_t at);
    void removeObjectAtIndex(size_t i);
    void removeObject(Ref* object);
    void removeAllObjects() { items_.clear(); }
    bool containsObject(const Ref* object) const;
    const std::vector<RefPtr<Ref>>& items() const { return items_; }

private:
    std::vector<RefPtr<Ref>> items_;
};

class Dictionary : public Ref {
public:
    // Autoreleased.
    static Dictionary* create();

    size_t count() const { return map_.size(); }
    Ref* objectForKey(const std::string& key) const;
    // The value as a String, or null when absent or not a string.
    String* stringForKey(const std::string& key) const;
    Dictionary* dictionaryForKey(const std::string& key) const;
    Array* arrayForKey(const std::string& key) const;
    // The value's text, or "" when absent or not a string.
    std::string textForKey(const std::string& key) const;
    void setObject(Ref* object, const std::string& key);
    void removeObjectForKey(const std::string& key) { map_.erase(key); }
    std::vector<std::string> allKeys() const;
    const std::map<std::string, RefPtr<Ref>>& entries() const { return map_; }

private:
    std::map<std::string, RefPtr<Ref>> map_;
};

}  // namespace eng
