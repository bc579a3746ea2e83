#pragma once
// Sound on the phone: every call of the engine's audio goes to a static
// method of the platform class (the app's Java side plays the files, e.g.
// with its media player and sound pool). Numbers and flags travel as texts
// ("1"/"0", "0.500"), as the native-call bridge passes texts only. File names
// go as full paths when the search paths find them. A method the platform
// class lacks is skipped (logged once per method); whether music plays is
// then what this backend last asked for. Main thread only.
#include <set>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace eng {
class NativeBridge;
}

class PlatformAudioBackend : public eng::AudioBackend {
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
    // False when the platform class has no such method.
    bool call(const char* method, const char* signature, const std::vector<std::string>& args = {}) const;

    bool musicPlaying_ = false;
    mutable std::set<std::string> missing_;  // logged once each
};
