/*
 * Implements the number parsing, lookups and edits behind the reference-counted strings, arrays
 * and dictionaries. Containers hold their elements through RefPtr, while the create functions
 * return autoreleased objects that a caller must retain or store to keep. Typed lookups build on
 * objectForKey() and treat a wrong type like a missing key.
 */
#include "engine/Value.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace eng {

int parseDecimalInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        // Clamping after each digit keeps v * 10 far inside long long however long the text is.
        // The limit is INT_MAX + 1, so "-2147483648" still reaches INT_MIN; without a sign, the
        // same digits are cut to INT_MAX below.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

String* String::create(const std::string& s) {
    auto* r = new String(s);
    r->autorelease();
    return r;
}

double String::doubleValue() const {
    return std::strtod(s_.c_str(), nullptr);
}

bool String::boolValue() const {
    if (s_ == "true" || s_ == "yes" || s_ == "YES" || s_ == "TRUE") return true;
    // Text that is neither one of these words nor a number gives 0 and so false, "True" included;
    // "0.5" is true.
    return std::strtod(s_.c_str(), nullptr) != 0.0;
}

Array* Array::create() {
    auto* r = new Array();
    r->autorelease();
    return r;
}

void Array::insertObject(Ref* object, size_t at) {
    // An index past the end appends.
    if (at > items_.size()) at = items_.size();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), RefPtr<Ref>(object));
}

void Array::removeObjectAtIndex(size_t i) {
    if (i < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Array::removeObject(Ref* object) {
    // Compares addresses, not contents, and removes the first match only; an equal string in
    // another object stays.
    auto it =
        std::find_if(items_.begin(), items_.end(), [&](const RefPtr<Ref>& r) { return r.get() == object; });
    if (it != items_.end()) items_.erase(it);
}

bool Array::containsObject(const Ref* object) const {
    return std::any_of(items_.begin(), items_.end(), [&](const RefPtr<Ref>& r) { return r.get() == object; });
}

Dictionary* Dictionary::create() {
    auto* r = new Dictionary();
    r->autorelease();
    return r;
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second.get();
}

String* Dictionary::stringForKey(const std::string& key) const {
    // dynamic_cast passes null through, so an absent key needs no check of its own.
    return dynamic_cast<String*>(objectForKey(key));
}

Dictionary* Dictionary::dictionaryForKey(const std::string& key) const {
    return dynamic_cast<Dictionary*>(objectForKey(key));
}

Array* Dictionary::arrayForKey(const std::string& key) const {
    return dynamic_cast<Array*>(objectForKey(key));
}

std::string Dictionary::textForKey(const std::string& key) const {
    String* s = stringForKey(key);
    return s ? s->str() : std::string();
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    // Setting null removes the key, so setObject() stores no null entries.
    if (!object) {
        map_.erase(key);
        return;
    }
    map_[key] = object;
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(map_.size());
    // Keys come out in sorted order, as copies, so the caller may change the dictionary while
    // going through them.
    for (const auto& kv : map_) keys.push_back(kv.first);
    return keys;
}

}  // namespace eng
