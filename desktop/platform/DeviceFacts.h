#pragma once
// What the desktop tells the game about the device: an id made once and kept
// in the data directory, the locale's language and country, and the system's
// name and version.
#include <string>

namespace desktop {

struct DeviceFacts {
    std::string deviceId;
    std::string language;   // "en" from "en_US.UTF-8"; "en" when the locale says nothing
    std::string country;    // "US" from "en_US.UTF-8"; "US" when the locale says nothing
    std::string brand;      // "Desktop " + machine ("Desktop x86_64")
    std::string osVersion;  // system name and release ("Linux 6.1.0")
};

// The id is read from dataDir/"device-id", or generated (32 hex digits from
// the system's random source) and written there on first use. A file holding
// anything else is replaced. A given id (a recorded session's) is used
// instead, and kept in the folder when it holds none.
std::string loadOrCreateDeviceId(const std::string& dataDir, const std::string& given = "");

// Whether text is a device id as the desktop makes them (32 hex digits).
bool isDeviceId(const std::string& text);

// The locale from LC_ALL, LC_MESSAGES or LANG, first one set.
void localeParts(std::string* language, std::string* country);

DeviceFacts readDeviceFacts(const std::string& dataDir, const std::string& givenId = "");

}  // namespace desktop
