#pragma once
// What a sound backend must do for the engine's audio (AudioEngine). One
// backend plays everything: the desktop build installs one on SDL2_mixer;
// headless runs and tests use AudioRecordingBackend, which plays nothing and
// writes down every call.
//
// File names arrive exactly as the game gave them (packaged asset names); a
// backend that opens files resolves them with
// FileUtils::instance().fullPathForFilename(). Volumes and gains arrive
// clamped to [0, 1], pan to [-1, 1], pitch above 0. A backend never throws and
// never crashes on a file it cannot open: it logs one line and stays silent
// for that file. Main thread only.
#include <string>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The one music channel: one track at a time; playing a new track replaces
    // the current one.
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    // releaseData: also forget the decoded track, not just halt it.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Playing and not paused (a track that ended by itself is not playing).
    virtual bool isMusicPlaying() const = 0;

    // Effects: any number at once, each under the id the engine chose (never
    // 0). Stopping an id that ended or never played does nothing.
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // False when the effect cannot be played (the engine then reports id 0).
    virtual bool playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace eng
