/*
 * Converts text between UTF-8 and Java's UTF-16, one code point at a time. Going in, decodeUtf8
 * reads a character and appendUtf16 writes it; coming back, utf16ToUtf8 joins surrogate pairs and
 * appendUtf8 writes the bytes. Malformed input does not stop a conversion: it becomes U+FFFD and
 * reading goes on. The two Java string functions pass explicit lengths, so a NUL inside a text
 * survives.
 */
#include "JniStrings.h"

#include <vector>

namespace eng {
namespace jni {
namespace {

const char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string* out, char32_t c) {
    if (c < 0x10000) {
        out->push_back(static_cast<char16_t>(c));
        return;
    }
    // Splits the 20 bits left into two halves of ten. U+1F600 leaves 0xF600, whose halves 0x3D and
    // 0x200 give D83D DE00.
    c -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

void appendUtf8(std::string* out, char32_t c) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // The lead byte takes the bits above the low six: U+00E9 gives C3 A9.
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one character at text[*pos] and moves past it; a malformed
// sequence gives U+FFFD and moves past its first byte only.
char32_t decodeUtf8(const std::string& text, size_t* pos) {
    const size_t n = text.size();
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(*pos);
    size_t length;
    char32_t c;
    char32_t lowest;
    if (lead < 0x80) {
        ++*pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, lowest = 0x10000;
    } else {
        ++*pos;
        return kReplacement;
    }
    // Tested before the continuation bytes are read, so a sequence cut off by the end of the text
    // is not read past it.
    if (*pos + length > n) {
        ++*pos;
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(*pos + i))) {
            ++*pos;
            return kReplacement;
        }
        c = (c << 6) | (byte(*pos + i) & 0x3F);
    }
    // `lowest` catches overlong forms: C0 80 decodes to 0, below 0x80. Its second byte is then
    // read again as a stray one, so the pair gives two U+FFFD.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++*pos;
        return kReplacement;
    }
    *pos += length;
    return c;
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for the whole result, as no byte yields more than one unit; four bytes make at most
    // two.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) appendUtf16(&out, decodeUtf8(text, &pos));
    return out;
}

std::string utf16ToUtf8(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The reverse of appendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(&out, c);
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    std::u16string units = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 code unit");
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

bool readJavaString(JNIEnv* env, jstring text, std::string* out) {
    if (!text) return false;
    jsize length = env->GetStringLength(text);
    std::vector<char16_t> units(static_cast<size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    *out = utf16ToUtf8(units.data(), units.size());
    return true;
}

}  // namespace jni
}  // namespace eng
