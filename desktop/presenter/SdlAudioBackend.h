#pragma once
// The engine's audio on SDL2_mixer: one music stream and effects on mixer
// channels (32), with volumes, pan and pause/resume. Pitch is not supported
// by the mixer and is ignored. Files that cannot be opened log one line each
// and stay silent. Main thread only.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace desktop {

class SdlAudioBackend : public eng::AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the audio device: on the driver SDL_AUDIODRIVER names, else on
    // the first of SDL's drivers that opens one (AudioDrivers.h says which
    // are tried). Null, after one log line, when there is none, so the
    // caller keeps the engine's silent backend.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;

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
    SdlAudioBackend();
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    void logOnce(const std::string& file, const char* what);

    std::map<std::string, Mix_Music*> music_;
    std::map<Mix_Music*, std::unique_ptr<std::string>> musicBytes_;  // music read from an archive
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;
    std::string currentMusic_;
    float effectsVolume_ = 1.0f;
    std::vector<unsigned> channelOwner_;  // effect id per channel (0: none)
    std::vector<float> channelGain_;
};

}  // namespace desktop
