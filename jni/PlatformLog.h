#pragma once
// The engine's log lines on a phone, where stderr goes nowhere: to the
// platform class's static log(String) when it has one, else, built for
// Android, to the system log (tag "tovrana"), else stderr as before.
#include "engine/NativeBridge.h"

namespace TVRJni {

// The Java method that takes one log line.
inline constexpr const char* kLogMethod = "log";
inline constexpr const char* kLogSignature = "(Ljava/lang/String;)V";

// Installs the engine's log sink over bridge (which lives to the process's
// end; null: there is no platform class). Where lines go is decided here, once.
void installPlatformLog(eng::NativeBridge* bridge);

}  // namespace TVRJni
