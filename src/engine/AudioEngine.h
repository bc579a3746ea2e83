#pragma once
// The engine's audio as the game calls it: one music channel and numbered
// sound effects, played through whichever AudioBackend is installed. With no
// backend installed (headless runs, tests) an AudioRecordingBackend stands in,
// so every call can be read back. Main thread only.
#include <memory>
#include <string>

#include "engine/AudioBackend.h"

namespace eng {

class AudioRecordingBackend;

class AudioEngine {
public:
    static AudioEngine& instance();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Takes the backend over and hands it the current volumes. Null installs a
    // fresh recording backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The installed backend when it is the recording one, else null.
    AudioRecordingBackend* recorder() { return recorder_; }
    // Tests: a fresh recording backend, volumes 1.0, effect ids from 1 again.
    void reset();

    // Music. File names are packaged asset names.
    void preloadMusic(const std::string& file);
    void playMusic(const std::string& file, bool loop);
    // releaseData: also drop the loaded track (it is loaded again on next play).
    void stopMusic(bool releaseData = false);
    void pauseMusic();
    void resumeMusic();
    // 0 (silent) to 1 (full); values outside are clamped.
    void setMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }
    bool isMusicPlaying() const;

    // Effects. playEffect returns the effect's id (never 0), or 0 when it
    // cannot play. pitch 1 is the recorded speed (values <= 0 count as 1),
    // pan -1 left to 1 right, gain 0 to 1 on top of the effects volume.
    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // An id that ended, was stopped or never existed is ignored.
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void unloadEffect(const std::string& file);

private:
    std::unique_ptr<AudioBackend> backend_;
    AudioRecordingBackend* recorder_ = nullptr;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
};

}  // namespace eng
