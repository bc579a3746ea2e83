#pragma once
// The game's sound cues on the engine's audio: one play (and where needed
// stop) operation per cue. The cue's file is the resource-name mapping of its
// logical name, looked up each time it is used. Callers play a cue only when
// the player record's music flag is on; this class never checks it.
// Main thread only.
#include "engine/Ref.h"

class TVRResourceManager;

class TVRSound : public eng::Ref {
public:
    // Sets both volumes to 0.3 and preloads every cue. names: where cue files
    // are looked up (null: the process-wide resource manager); must outlive this.
    explicit TVRSound(TVRResourceManager* names = nullptr);

    // Game music ("gameBackground"), looping, at volume 0.3; play flag true.
    void playSoundGameBackground();
    // Stops the music and releases its data; play flag false.
    void stopSoundGameBackground();
    // Pauses the music (the platform's resume continues it); play flag false.
    void pauseSoundGameBackground();
    // "light1" as the looping music, replacing whatever music plays.
    void playLight1Sound();
    // Stops the music, keeping its data loaded.
    void stopLight1Sound();

    void playSoundBackground();
    void stopSoundBackground();
    void playButtonClickSound();
    void playFreeSpinSound();
    void stopFreeSpinSound();
    void playJackPotSound();
    void stopJackPotSound();
    void playLight2Sound();
    void stopLight2Sound();
    void playLight3Sound();
    void stopLight3Sound();
    void playWinSound();
    void stopWinSound();
    void playSoundNote();
    void playSoundSpin();
    void stopSoundSpin();
    void playSoundSpinClick();
    void playSoundStop();
    // Stops every effect; the music keeps playing.
    void stopAllSound();

    bool isPlaySound() const { return isPlaySound_; }

private:
    // The cue's file, or "" (with a log line) when the mapping has none.
    const char* fileOf(const char* cue) const;
    unsigned playEffect(const char* cue, bool loop);
    static void stopEffect(unsigned id);

    TVRResourceManager* names_;
    unsigned backgroundId_ = 0;
    unsigned buttonClickId_ = 0;
    unsigned freeSpinId_ = 0;
    unsigned jackpotId_ = 0;
    unsigned light2Id_ = 0;
    unsigned light3Id_ = 0;
    unsigned noteId_ = 0;
    unsigned spinId_ = 0;
    unsigned winId_ = 0;
    bool isPlaySound_ = false;
};
