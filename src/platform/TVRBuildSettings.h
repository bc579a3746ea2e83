#pragma once
// The settings a build is made with (CMake cache variables of the same
// names), the same for the desktop program and the phone library:
//   TOVRANA_TRACK_URL       usage-tracking base address; "" sends nothing
//   TOVRANA_QUIT_GAME_URL   the store page of the game the quit dialog advertises
//   TOVRANA_RATE_URL        the game's own rating page
//   TOVRANA_MORE_GAMES_URL  the maker's list of other games
//   TOVRANA_APP_ID          the application id, also the data archive's password
//   TOVRANA_APP_VERSION     the app's version when the platform side gives none
// They are compiled into one file only (TVRBuildSettings.cpp), so changing one
// rebuilds that file and nothing else.
#include <string>

namespace TVRBuildSettings {

std::string trackUrl();
std::string quitGameUrl();
std::string rateUrl();
std::string moreGamesUrl();
std::string appId();
std::string appVersion();

}  // namespace TVRBuildSettings
