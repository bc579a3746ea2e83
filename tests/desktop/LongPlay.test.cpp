// A shorter run of the long-play session (scripts/long_play.sh, where the
// 100 000-spin run and its memory figures live): spins across the four
// machines with screen changes, the settings dialog, background and
// foreground and purchases; the record it leaves counts every spin and its
// balance adds up. In the sanitizer build the program runs under ASan too,
// and a leak at its exit fails the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"

#ifndef TOVRANA_DESKTOP_EXE
#error "TOVRANA_DESKTOP_EXE must name the tovrana program"
#endif

TEST(LongPlay, ASessionOfSpinsOnEveryMachineAddsUp) {
    testing_support::TempDir work;
    const std::string command = std::string("bash '") + TOVRANA_TEST_SOURCE_DIR +
                                "/scripts/long_play.sh' 1000 '" + TOVRANA_DESKTOP_EXE + "' '" + work.path() +
                                "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
