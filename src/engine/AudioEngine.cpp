/*
 * Checks and clamps what the game passes in, then forwards it to the installed backend. The engine
 * itself keeps the volumes and the effect id counter, so both carry over when setBackend swaps the
 * backend. The constructor installs a recording backend, so calls can be forwarded without a null
 * check.
 */
#include "engine/AudioEngine.h"

#include <cmath>

#include "engine/AudioRecordingBackend.h"
#include "engine/Log.h"

namespace eng {
namespace {

float clampTo(float v, float lo, float hi, float fallback) {
    // NaN fails both comparisons below and would come out unclamped.
    if (std::isnan(v)) return fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}

bool named(const std::string& file, const char* operation) {
    if (!file.empty()) return true;
    log("AUDIO: %s without a file name, ignored", operation);
    return false;
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() {
    setBackend(nullptr);
}

AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Cleared first, because the recorder it may point to is destroyed below.
    recorder_ = nullptr;
    if (!backend) {
        auto rec = std::make_unique<AudioRecordingBackend>();
        recorder_ = rec.get();
        backend = std::move(rec);
    }
    // The old backend goes first, so two never hold the device at once.
    backend_.reset();
    backend_ = std::move(backend);
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
    // Wipes the two volume calls just made, so a fresh record starts empty.
    if (recorder_) recorder_->clearCalls();
}

void AudioEngine::reset() {
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    nextEffectId_ = 1;
    // Comes last, since setBackend hands the volumes reset above to the new backend.
    setBackend(nullptr);
}

void AudioEngine::preloadMusic(const std::string& file) {
    if (named(file, "preloadMusic")) backend_->preloadMusic(file);
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    if (named(file, "playMusic")) backend_->playMusic(file, loop);
}

void AudioEngine::stopMusic(bool releaseData) {
    backend_->stopMusic(releaseData);
}
void AudioEngine::pauseMusic() {
    backend_->pauseMusic();
}
void AudioEngine::resumeMusic() {
    backend_->resumeMusic();
}
bool AudioEngine::isMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioEngine::setMusicVolume(float volume) {
    // 1.5 becomes 1; NaN keeps the current volume.
    musicVolume_ = clampTo(volume, 0.0f, 1.0f, musicVolume_);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (named(file, "preloadEffect")) backend_->preloadEffect(file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!named(file, "playEffect")) return 0;
    // Written as a negated test so that NaN, like 0 and negative values, also falls back to 1.
    if (!(pitch > 0.0f) || std::isinf(pitch)) pitch = 1.0f;
    pan = clampTo(pan, -1.0f, 1.0f, 0.0f);
    gain = clampTo(gain, 0.0f, 1.0f, 1.0f);
    // The id is used up even when the backend refuses: if effect 1 fails, the caller gets 0 and
    // the next effect is 2.
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;  // 0 stays "no effect" after a wrap
    return backend_->playEffect(id, file, loop, pitch, pan, gain) ? id : 0;
}

void AudioEngine::stopEffect(unsigned id) {
    // 0 is what a failed playEffect returns, so callers may pass its result here unchecked.
    if (id != 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}
void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampTo(volume, 0.0f, 1.0f, effectsVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (named(file, "unloadEffect")) backend_->unloadEffect(file);
}

}  // namespace eng
