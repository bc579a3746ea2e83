#pragma once
// The headless sound backend: plays nothing, writes down every call in order
// and keeps the state a real backend would have (current track, paused,
// loaded files, live effects), so tests and scripted runs can read what the
// game played and with which loop flags. Nothing ends by itself here: call
// finishMusic() / finishEffect() to stand for a sound reaching its end (or
// start more than kMaxLiveEffects).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace eng {

struct AudioCall {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        EffectsVolume,
    };
    Kind kind;
    std::string file;          // preload, play, unload
    bool loop = false;         // play
    bool releaseData = false;  // StopMusic
    unsigned id = 0;           // PlayEffect, StopEffect
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
    float volume = 0.0f;  // MusicVolume, EffectsVolume

    static const char* kindName(Kind kind);
};

class AudioRecordingBackend : public AudioBackend {
public:
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };

    // Every call since construction or clearCalls(), oldest first. A long
    // headless run keeps the newest calls only: past kMaxCalls the oldest half
    // is dropped (droppedCalls() counts them), so the record stays within
    // about 2 MB however long the run.
    static constexpr size_t kMaxCalls = 20000;
    // Effects that play at once, as a mixer's channels: a non-looping effect
    // started beyond them ends the oldest non-looping one (nothing ends by
    // itself here, and a long run would otherwise keep every effect it played).
    static constexpr size_t kMaxLiveEffects = 32;
    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> callsOf(AudioCall::Kind kind) const;
    void clearCalls() {
        calls_.clear();
        droppedCalls_ = 0;
    }
    size_t droppedCalls() const { return droppedCalls_; }

    const std::string& musicFile() const { return musicFile_; }  // "" when none started
    bool musicLoops() const { return musicLoop_; }
    bool isMusicPaused() const { return musicActive_ && musicPaused_; }
    bool isMusicLoaded(const std::string& file) const { return loadedMusic_.count(file) != 0; }
    bool isEffectLoaded(const std::string& file) const { return loadedEffects_.count(file) != 0; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    // Effects started and not yet stopped or finished, by id.
    const std::map<unsigned, Effect>& liveEffects() const { return effects_; }

    // Stand-ins for a sound reaching its end.
    void finishMusic() { musicActive_ = false; }
    void finishEffect(unsigned id) { effects_.erase(id); }

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return musicActive_ && !musicPaused_; }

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
    AudioCall& record(AudioCall::Kind kind, const std::string& file = "");

    std::vector<AudioCall> calls_;
    size_t droppedCalls_ = 0;
    std::string musicFile_;
    bool musicLoop_ = false;
    bool musicActive_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::set<std::string> loadedMusic_;
    std::set<std::string> loadedEffects_;
    std::map<unsigned, Effect> effects_;
};

}  // namespace eng
