/*
 * Turns compile definitions into functions that return strings, so callers need no macros. A build
 * that leaves one undefined stops at the #error; one defined as "" compiles and simply returns an
 * empty string.
 */
#include "platform/TVRBuildSettings.h"

#if !defined(TOVRANA_TRACK_URL) || !defined(TOVRANA_QUIT_GAME_URL) || !defined(TOVRANA_RATE_URL) || \
    !defined(TOVRANA_MORE_GAMES_URL) || !defined(TOVRANA_BUILD_APP_ID) ||                           \
    !defined(TOVRANA_BUILD_APP_VERSION)
#error "the build settings are compile definitions of this file only (src/CMakeLists.txt)"
#endif

namespace TVRBuildSettings {

std::string trackUrl() {
    return TOVRANA_TRACK_URL;
}

std::string quitGameUrl() {
    return TOVRANA_QUIT_GAME_URL;
}

std::string rateUrl() {
    return TOVRANA_RATE_URL;
}

std::string moreGamesUrl() {
    return TOVRANA_MORE_GAMES_URL;
}

// The macro is named TOVRANA_BUILD_APP_ID, while the setting it carries is TOVRANA_APP_ID.
std::string appId() {
    return TOVRANA_BUILD_APP_ID;
}

std::string appVersion() {
    return TOVRANA_BUILD_APP_VERSION;
}

}  // namespace TVRBuildSettings
