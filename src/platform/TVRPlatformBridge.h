#pragma once
// The calls the game makes into the app's platform side, each with the value
// it falls back to when the platform method is missing (or when no platform
// side is installed at all, as in the tests). Thread-safe as the installed
// bridge is; the game calls them from the main thread.
#include <string>

namespace TVRPlatformBridge {

// The platform-side class every method is looked up on.
extern const char* const kPlatformClass;

void openURL(const std::string& url);
// The build's TOVRANA_APP_VERSION when the platform side has none.
std::string getCurrentAppVersion();
// Calls "setVisible" or "setGone"; the caller keeps the requested state.
void showOrCloseAdMob(bool show);
// "rate" and "moreGame"; a platform class without them gets the build's
// TOVRANA_RATE_URL or TOVRANA_MORE_GAMES_URL through openURL.
void openRateUS();
void openMoreGame();
// The answer arrives later through nativeWapGoodsItemNumber.
void getGoodsItemNumber();
void startCoinCar();
// The platform's value, -1 when missing.
int checkSupportIAB();
// The result arrives later through nativePaySuccess.
void buyChips();
// Device facts. Fallbacks: "DeviceIDNULL", "packageIDNULL", "DeviceIDNULL",
// "languagenull", "brandNULL", "osversionNULL". The id, country, language and
// brand come back percent-encoded; the package id always ends in "_android".
std::string getUUID();
std::string getPackageID();
std::string getCountry();
std::string getLanguage();
std::string getBrand();
std::string getOSVersion();
// Connectivity as the platform reports it; found is false when the method is missing.
int checkIntent(bool* found);

}  // namespace TVRPlatformBridge
