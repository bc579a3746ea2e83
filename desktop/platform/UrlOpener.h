#pragma once
// Opens a web address with the desktop's opener (xdg-open) when one is on
// PATH; logs it otherwise. The address is passed as one argument to the
// opener's process, never through a shell.
#include <string>

namespace desktop {

// The opener's full path, or "" when none is on PATH.
std::string findOpener();

// True when the opener was started. Only http and https addresses are opened.
bool openUrl(const std::string& url);

}  // namespace desktop
