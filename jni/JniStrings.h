#pragma once
// Text between our UTF-8 strings and Java strings (UTF-16). The VM's own
// "modified UTF-8" calls would send characters outside the basic plane as
// six-byte surrogate pairs and cut texts at a NUL, so every conversion goes
// through UTF-16 here instead.
#include <jni.h>

#include <string>

namespace eng {
namespace jni {

// Bytes that are not well-formed UTF-8 (stray continuation bytes, overlong
// forms, surrogates, values past U+10FFFF, cut sequences) each become U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
// An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* text, size_t length);

// A new local reference, or null with the VM's exception pending (out of memory).
jstring newJavaString(JNIEnv* env, const std::string& text);
// False for a null reference; `out` is then left alone.
bool readJavaString(JNIEnv* env, jstring text, std::string* out);

}  // namespace jni
}  // namespace eng
