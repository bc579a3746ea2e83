// Texts between UTF-8 and Java strings, with and without the VM.
#include "JniStrings.h"

#include <gtest/gtest.h>

#include "JniTestVm.h"

namespace {

using eng::jni::utf16ToUtf8;
using eng::jni::utf8ToUtf16;

// One text in both encodings. The tables below read it in opposite directions, and the name labels
// a failure.
struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(JniStrings, Utf8ToUtf16DecodesWellFormedTextAndReplacesEachBadByte) {
    // Each byte of a bad sequence gives its own U+FFFD, so a surrogate encoded in three bytes
    // becomes three of them, and decoding picks up again at the next good byte. The text with a
    // nul needs an explicit length, or it would end at the nul.
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Big Phone", u"Big Phone"},
        {"two and three bytes", "\xC3\xBC\xE4\xB8\xAD", u"\u00FC\u4E2D"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut at the end", "ok\xE4\xB8", u"ok\uFFFD\uFFFD"},
        {"invalid lead", "\xFF!", u"\uFFFD!"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(JniStrings, Utf16ToUtf8EncodesPairsAndReplacesLoneSurrogates) {
    // EF BF BD is U+FFFD in UTF-8. Each unpaired surrogate gives one, so the reversed pair gives
    // two.
    const Case cases[] = {
        {"pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"lone high at the end", "a\xEF\xBF\xBD", u"a\xD83D"},
        {"lone low", "\xEF\xBF\xBDz", u"\xDE00z"},
        {"reversed pair", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDE00\xD83D"},
        {"mixed", "\xC3\xBC \xE4\xB8\xAD", u"\u00FC \u4E2D"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf16ToUtf8(c.utf16.data(), c.utf16.size()), c.utf8) << c.name;
}

TEST(JniStrings, TextsSurviveTheTripThroughTheVm) {
    JNIEnv* env = jni_test::mainEnv();
    const std::string texts[] = {"", "Big Phone", "\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80",
                                 std::string("nul\0inside", 10)};
    for (const std::string& text : texts) {
        jstring j = eng::jni::newJavaString(env, text);
        ASSERT_NE(j, nullptr);
        // Java counts UTF-16 units: the third text is 10 bytes long but 4 units, two single ones
        // and a surrogate pair.
        EXPECT_EQ(static_cast<size_t>(env->GetStringLength(j)), utf8ToUtf16(text).size());
        // Not empty at the start, so the empty text also shows that the result was written.
        std::string back = "unchanged";
        EXPECT_TRUE(eng::jni::readJavaString(env, j, &back));
        EXPECT_EQ(back, text);
        // The main thread stays attached, so its local references would otherwise pile up.
        env->DeleteLocalRef(j);
    }
    // A null string must return false and leave the caller's value alone.
    std::string untouched = "unchanged";
    EXPECT_FALSE(eng::jni::readJavaString(env, nullptr, &untouched));
    EXPECT_EQ(untouched, "unchanged");
}

}  // namespace
