/*
 * Logs each backend call through record, then updates a small model of what would be sounding: one
 * music track, the loaded files and the live effects by id. Calls that change nothing, such as
 * pausing with no track, are logged all the same. The log and the effects map are both trimmed, so
 * long runs do not pile up entries without end.
 */
#include "engine/AudioRecordingBackend.h"

#include <cstddef>

namespace eng {

const char* AudioCall::kindName(Kind kind) {
    switch (kind) {
        case Kind::PreloadMusic:
            return "preloadMusic";
        case Kind::PlayMusic:
            return "playMusic";
        case Kind::StopMusic:
            return "stopMusic";
        case Kind::PauseMusic:
            return "pauseMusic";
        case Kind::ResumeMusic:
            return "resumeMusic";
        case Kind::MusicVolume:
            return "setMusicVolume";
        case Kind::PreloadEffect:
            return "preloadEffect";
        case Kind::UnloadEffect:
            return "unloadEffect";
        case Kind::PlayEffect:
            return "playEffect";
        case Kind::StopEffect:
            return "stopEffect";
        case Kind::StopAllEffects:
            return "stopAllEffects";
        case Kind::PauseAllEffects:
            return "pauseAllEffects";
        case Kind::ResumeAllEffects:
            return "resumeAllEffects";
        case Kind::EffectsVolume:
            return "setEffectsVolume";
    }
    // Reached only by a value outside the enum, as each kind returns above.
    return "?";
}

// Returns copies, which stay usable after clearCalls() or a trim; calls already dropped are not
// included.
std::vector<AudioCall> AudioRecordingBackend::callsOf(AudioCall::Kind kind) const {
    std::vector<AudioCall> out;
    for (const auto& c : calls_)
        if (c.kind == kind) out.push_back(c);
    return out;
}

AudioCall& AudioRecordingBackend::record(AudioCall::Kind kind, const std::string& file) {
    if (calls_.size() >= kMaxCalls) {
        // At 20000 calls the oldest 10000 go, so the new call makes 10001. Dropping half at a time
        // keeps this costly shift rare.
        size_t half = calls_.size() / 2;
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(half));
        droppedCalls_ += half;
    }
    AudioCall call{kind, file};
    calls_.push_back(call);
    // The reference is good only until the next record call, which may move or erase elements;
    // callers fill in their fields straight away.
    return calls_.back();
}

void AudioRecordingBackend::preloadMusic(const std::string& file) {
    record(AudioCall::Kind::PreloadMusic, file);
    loadedMusic_.insert(file);
}

void AudioRecordingBackend::playMusic(const std::string& file, bool loop) {
    record(AudioCall::Kind::PlayMusic, file).loop = loop;
    loadedMusic_.insert(file);
    musicFile_ = file;
    musicLoop_ = loop;
    musicActive_ = true;
    musicPaused_ = false;
}

void AudioRecordingBackend::stopMusic(bool releaseData) {
    record(AudioCall::Kind::StopMusic).releaseData = releaseData;
    musicActive_ = false;
    musicPaused_ = false;
    // musicFile_ itself is kept, so musicFile() still names the last track after a stop. Other
    // preloaded tracks stay loaded.
    if (releaseData) loadedMusic_.erase(musicFile_);
}

void AudioRecordingBackend::pauseMusic() {
    record(AudioCall::Kind::PauseMusic);
    // Without an active track the flag stays as it was, so a pause does not carry over to a later
    // track.
    if (musicActive_) musicPaused_ = true;
}

void AudioRecordingBackend::resumeMusic() {
    record(AudioCall::Kind::ResumeMusic);
    musicPaused_ = false;
}

void AudioRecordingBackend::setMusicVolume(float volume) {
    record(AudioCall::Kind::MusicVolume).volume = volume;
    musicVolume_ = volume;
}

void AudioRecordingBackend::preloadEffect(const std::string& file) {
    record(AudioCall::Kind::PreloadEffect, file);
    loadedEffects_.insert(file);
}

void AudioRecordingBackend::unloadEffect(const std::string& file) {
    record(AudioCall::Kind::UnloadEffect, file);
    loadedEffects_.erase(file);
    // Live effects playing this file end with it; erase returns the next iterator, so the loop
    // does not advance again.
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (it->second.file == file) {
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
}

bool AudioRecordingBackend::playEffect(unsigned id, const std::string& file, bool loop, float pitch,
                                       float pan, float gain) {
    AudioCall& c = record(AudioCall::Kind::PlayEffect, file);
    c.id = id;
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    loadedEffects_.insert(file);
    effects_[id] = Effect{file, loop, false};
    // The map is ordered by id, so the lowest, normally oldest, ids go first. With ids 1 to 32
    // live and 1 looping, starting 33 skips 1 and ends 2. Looping effects and the new one are
    // spared, so many loops can keep the map above the limit.
    for (auto it = effects_.begin(); effects_.size() > kMaxLiveEffects && it != effects_.end();) {
        if (!it->second.loop && it->first != id) {
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
    // Nothing can fail to play here, so the engine hands its id to the caller.
    return true;
}

void AudioRecordingBackend::stopEffect(unsigned id) {
    record(AudioCall::Kind::StopEffect).id = id;
    effects_.erase(id);
}

void AudioRecordingBackend::stopAllEffects() {
    record(AudioCall::Kind::StopAllEffects);
    effects_.clear();
}

void AudioRecordingBackend::pauseAllEffects() {
    record(AudioCall::Kind::PauseAllEffects);
    // Touches only effects live now; one started later begins unpaused.
    for (auto& e : effects_) e.second.paused = true;
}

void AudioRecordingBackend::resumeAllEffects() {
    record(AudioCall::Kind::ResumeAllEffects);
    for (auto& e : effects_) e.second.paused = false;
}

void AudioRecordingBackend::setEffectsVolume(float volume) {
    record(AudioCall::Kind::EffectsVolume).volume = volume;
    // Stored as received; the clamping is done in AudioEngine.
    effectsVolume_ = volume;
}

}  // namespace eng
