#pragma once
// The engine's audio through the browser's Web Audio (library_tovrana.js):
// one music track, effects with pitch, pan and gain, the two volumes. Files
// are the packaged assets, decoded by the browser on first use. The browser
// keeps the sound off until the page's first touch, click or key; music
// asked for before it starts then, effects asked for before it are skipped.
// Main thread only.
#include "engine/AudioBackend.h"

namespace web {

class WebAudioBackend : public eng::AudioBackend {
public:
    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    bool playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace web
