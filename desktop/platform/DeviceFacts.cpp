/*
 * Gathers what the game is told about the machine: a lasting device id, the locale and the
 * system's name. readDeviceFacts() combines the three sources into one struct. The id comes from a
 * file in the data folder, which is written on first use, while the locale and system name are
 * read afresh on each call.
 */
#include "desktop/platform/DeviceFacts.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace desktop {

// Accepts upper-case digits too, though randomHex32() makes lower-case ones. The cast matters
// because isxdigit is undefined for negative char values.
bool isDeviceId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

namespace {

std::string randomHex32() {
    unsigned char bytes[16] = {};
    bool ok = false;
    if (FILE* f = std::fopen("/dev/urandom", "rb")) {
        // A short read counts as failure; the fallback then overwrites all 16 bytes.
        ok = std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
        std::fclose(f);
    }
    if (!ok) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first: byte 0xA7 becomes "a7", so 16 bytes give the 32 digits isDeviceId()
        // asks for.
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

}  // namespace

std::string loadOrCreateDeviceId(const std::string& dataDir, const std::string& given) {
    std::string dir = dataDir.empty() ? eng::FileUtils::instance().getWritablePath() : dataDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string path = dir + "device-id";
    std::string text;
    if (eng::FileUtils::readFile(path, text, 4096)) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        // A valid given id wins for this call, but the file keeps its own: with A stored and B
        // given, B is returned and A stays on disk.
        if (isDeviceId(text)) return isDeviceId(given) ? given : text;
        eng::log("DESKTOP: %s does not hold a device id; making a new one", path.c_str());
    }
    std::string id = isDeviceId(given) ? given : randomHex32();
    eng::FileUtils::createDirectories(dir);
    // A failed write is logged and the id still returned; a generated one will then differ on the
    // next run.
    if (!eng::FileUtils::writeFile(path, id + "\n")) {
        eng::log("DESKTOP: could not keep the device id in %s", path.c_str());
    }
    return id;
}

void localeParts(std::string* language, std::string* country) {
    const char* value = nullptr;
    // The first variable that is not empty decides alone: LC_ALL=C hides LANG=de_DE and yields
    // "en" and "US".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            value = v;
            break;
        }
    }
    std::string lang = "en", ctry = "US";
    if (value) {
        std::string loc = value;
        // "de_AT.UTF-8" is cut to "de_AT", then split into "de" and "AT". A plain "fr" keeps the
        // default country "US", and "C.UTF-8" becomes "C", which leaves both defaults.
        loc = loc.substr(0, loc.find_first_of(".@"));
        size_t us = loc.find('_');
        std::string l = loc.substr(0, us);
        bool letters = !l.empty();
        for (char c : l) letters = letters && std::isalpha(static_cast<unsigned char>(c));
        if (letters && l != "C" && l != "POSIX") {
            lang = l;
            if (us != std::string::npos && us + 1 < loc.size()) ctry = loc.substr(us + 1);
        }
    }
    if (language) *language = lang;
    if (country) *country = ctry;
}

DeviceFacts readDeviceFacts(const std::string& dataDir, const std::string& givenId) {
    DeviceFacts facts;
    facts.deviceId = loadOrCreateDeviceId(dataDir, givenId);
    localeParts(&facts.language, &facts.country);
    struct utsname u;
    if (uname(&u) == 0) {
        facts.brand = std::string("Desktop ") + u.machine;
        facts.osVersion = std::string(u.sysname) + " " + u.release;
    } else {
        facts.brand = "Desktop";
        facts.osVersion = "unknown";
    }
    return facts;
}

}  // namespace desktop
