/*
 * Checks that an address is http or https, finds xdg-open along PATH and starts it as a child
 * process. Success means only that the process started, not that a page appeared.
 */
#include "desktop/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/Log.h"

extern char** environ;

namespace desktop {

std::string findOpener() {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::string dirs = path;
    size_t start = 0;
    // For "/usr/bin:/bin" start goes 0, 9, 14; the last is past the size of 13 and ends the loop.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // Empty entries, which a shell would read as the current directory, are skipped.
        if (!dir.empty()) {
            std::string candidate = dir + "/xdg-open";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return "";
}

bool openUrl(const std::string& url) {
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) {
        eng::log("DESKTOP: not opening \"%s\": only http and https addresses are opened", url.c_str());
        return false;
    }
    std::string opener = findOpener();
    if (opener.empty()) {
        eng::log("DESKTOP: no opener on PATH; the page would be %s", url.c_str());
        return false;
    }
    // The pointers borrow from opener and url, which outlive the spawn call; the null ends the
    // list.
    std::vector<char*> argv = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        eng::log("DESKTOP: could not start %s for %s", opener.c_str(), url.c_str());
        return false;
    }
    eng::log("DESKTOP: opening %s", url.c_str());
    // The opener hands over to the browser and ends quickly; reap it on the
    // side so the caller never waits and no zombie stays behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace desktop
