/*
 * Checks that three reel texts joined with "#" split back unchanged, and that damaged texts are
 * refused.
 */
#include "rules/HomeRestore.h"

#include <gtest/gtest.h>

#include "engine/Ref.h"

TEST(HomeRestore, RoundTripAndDamagedTexts) {
    rules::HomeReelTexts reels{"66,-60;66,60;", "66,180;", "66,300;66,420;"};
    std::string text = rules::joinHomeRestore(reels);
    EXPECT_EQ(text, "66,-60;66,60;#66,180;#66,300;66,420;");
    auto back = rules::splitHomeRestore(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, reels);
    EXPECT_TRUE(rules::splitHomeRestore(text + "#").has_value());  // a trailing "#" adds nothing

    // Exactly three non-empty parts are needed: "a##b#c" fails although three of its parts hold
    // text.
    for (const char* bad : {"", "66,60;", "a#b", "a#b#c#d", "a##b#c", "##"})
        EXPECT_FALSE(rules::splitHomeRestore(bad).has_value()) << bad;
    eng::AutoreleasePool::current().drain();
}
