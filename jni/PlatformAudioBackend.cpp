/*
 * Turns sound requests into calls of static methods on the platform class, with file names
 * resolved and numbers and flags written as texts. Requests that need no answer go through call();
 * isMusicPlaying and playEffect ask for an int instead. musicPlaying_ follows the requests made
 * here and is used only when the platform class gives no answer. missing_ holds the method names
 * already logged, for call() and playEffect alike.
 */
#include "PlatformAudioBackend.h"

#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "platform/TVRPlatformBridge.h"

namespace {

const char kVoid[] = "()V";
const char kText[] = "(Ljava/lang/String;)V";
const char kTwoTexts[] = "(Ljava/lang/String;Ljava/lang/String;)V";

// A file the search paths do not find keeps its given name, so the Java side still receives one.
std::string path(const std::string& file) {
    std::string full = eng::FileUtils::instance().fullPathForFilename(file);
    return full.empty() ? file : full;
}

std::string flag(bool on) {
    return on ? "1" : "0";
}

std::string number(float value) {
    char text[32];
    // Three decimals, so 0.5 becomes "0.500"; the size limit keeps the text within the buffer.
    std::snprintf(text, sizeof text, "%.3f", double(value));
    return text;
}

}  // namespace

bool PlatformAudioBackend::call(const char* method, const char* signature,
                                const std::vector<std::string>& args) const {
    if (eng::callStaticVoid(TVRPlatformBridge::kPlatformClass, method, signature, args) ==
        eng::NativeCallStatus::Ok) {
        return true;
    }
    // The insert succeeds once per method name, so a sound asked for again and again does not fill
    // the log.
    if (missing_.insert(method).second)
        eng::log("AUDIO: PHONE: no platform method %s%s; that sound call is skipped", method, signature);
    return false;
}

void PlatformAudioBackend::preloadMusic(const std::string& file) {
    call("preloadMusic", kText, {path(file)});
}

void PlatformAudioBackend::playMusic(const std::string& file, bool loop) {
    call("playMusic", kTwoTexts, {path(file), flag(loop)});
    // Set even when the call fails, so without an answer from the phone isMusicPlaying reports
    // what was asked for.
    musicPlaying_ = true;
}

void PlatformAudioBackend::stopMusic(bool releaseData) {
    call("stopMusic", kText, {flag(releaseData)});
    musicPlaying_ = false;
}

void PlatformAudioBackend::pauseMusic() {
    call("pauseMusic", kVoid);
    musicPlaying_ = false;
}

void PlatformAudioBackend::resumeMusic() {
    // Unlike in playMusic, the flag changes only if the call got through; after a pause, a failed
    // resume leaves it false.
    if (call("resumeMusic", kVoid)) musicPlaying_ = true;
}

void PlatformAudioBackend::setMusicVolume(float volume) {
    call("setMusicVolume", kText, {number(volume)});
}

bool PlatformAudioBackend::isMusicPlaying() const {
    eng::NativeIntResult r = eng::callStaticInt(TVRPlatformBridge::kPlatformClass, "isMusicPlaying", "()I");
    return r.found() ? r.value != 0 : musicPlaying_;
}

void PlatformAudioBackend::preloadEffect(const std::string& file) {
    call("preloadEffect", kText, {path(file)});
}

void PlatformAudioBackend::unloadEffect(const std::string& file) {
    call("unloadEffect", kText, {path(file)});
}

bool PlatformAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                                      float gain) {
    // Six strings for the id, path, loop flag, pitch, pan and gain, in the order of the list
    // below. Both must change together, since the JNI bridge refuses a call whose text count
    // differs from its signature.
    const char signature[] =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;)I";
    eng::NativeIntResult r = eng::callStaticInt(
        TVRPlatformBridge::kPlatformClass, "playEffect", signature,
        {std::to_string(id), path(file), flag(loop), number(pitch), number(pan), number(gain)});
    if (!r.found()) {
        if (missing_.insert("playEffect").second)
            eng::log("AUDIO: PHONE: no platform method playEffect%s; effects are silent", signature);
        return false;
    }
    // The method was reached, but a 0 from it still counts as not played.
    return r.value != 0;
}

void PlatformAudioBackend::stopEffect(unsigned id) {
    call("stopEffect", kText, {std::to_string(id)});
}

void PlatformAudioBackend::stopAllEffects() {
    call("stopAllEffects", kVoid);
}

void PlatformAudioBackend::pauseAllEffects() {
    call("pauseAllEffects", kVoid);
}

void PlatformAudioBackend::resumeAllEffects() {
    call("resumeAllEffects", kVoid);
}

void PlatformAudioBackend::setEffectsVolume(float volume) {
    call("setEffectsVolume", kText, {number(volume)});
}
