/*
 * Turns sound cues into file names through the resource manager and hands those to the shared
 * audio engine. The constructor sets the volumes and preloads the cues. Later, effects that can be
 * stopped keep the id the engine returned, and their stop method passes it back; music needs no
 * id, because "gameBackground" and "light1" share the engine's single music track. isPlaySound_
 * follows only the game music and the "background" effect, so the last of those calls decides it.
 */
#include "app/TVRSound.h"

#include "app/TVRResourceManager.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"

namespace {
constexpr float kVolume = 0.3f;
// Cues started with playMusic. A cue that moves between music and effects must change lists too,
// since the two are preloaded by different calls.
const char* const kMusicCues[] = {"gameBackground", "light1"};
// "background" is an effect here, separate from the music cue "gameBackground".
const char* const kEffectCues[] = {"background", "button_click", "freespin_sound", "jackpot", "light2",
                                   "light3",     "winning",      "spin",           "note",    "spin_click",
                                   "stop"};

eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}
}  // namespace

TVRSound::TVRSound(TVRResourceManager* names)
    : names_(names ? names : TVRResourceManager::defaultResourceManager()) {
    isPlaySound_ = false;
    audio().setMusicVolume(kVolume);
    audio().setEffectsVolume(kVolume);
    for (const char* cue : kMusicCues) {
        const char* file = fileOf(cue);
        // A cue without a file is skipped, and the others still load.
        if (*file) audio().preloadMusic(file);
    }
    for (const char* cue : kEffectCues) {
        const char* file = fileOf(cue);
        if (*file) audio().preloadEffect(file);
    }
}

// The pointer leads into the string the table owns, so callers use it at once and don't store it.
// A miss gives "" and not null, which lets them test *file directly.
const char* TVRSound::fileOf(const char* cue) const {
    eng::String* name = names_ ? names_->getImageName(cue) : nullptr;
    if (!name || name->length() == 0) {
        eng::log("SOUND: no file mapped for the cue \"%s\"", cue);
        return "";
    }
    return name->getCString();
}

unsigned TVRSound::playEffect(const char* cue, bool loop) {
    const char* file = fileOf(cue);
    // 0 stands for "nothing started"; stopEffect ignores it.
    if (!*file) return 0;
    return audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void TVRSound::stopEffect(unsigned id) {
    // The stored ids begin as 0, so a stop before the first play does nothing.
    if (id != 0) audio().stopEffect(id);
}

void TVRSound::playSoundGameBackground() {
    // The engine is shared, so the volume is set again whatever happened to it since construction.
    audio().setMusicVolume(kVolume);
    const char* file = fileOf("gameBackground");
    if (*file) audio().playMusic(file, true);
    // Records the request: it turns true even when the cue has no file.
    isPlaySound_ = true;
}

void TVRSound::stopSoundGameBackground() {
    audio().stopMusic(true);
    isPlaySound_ = false;
}

void TVRSound::pauseSoundGameBackground() {
    audio().pauseMusic();
    isPlaySound_ = false;
}

void TVRSound::playLight1Sound() {
    const char* file = fileOf("light1");
    // Leaves isPlaySound_ as it was.
    if (*file) audio().playMusic(file, true);
}

void TVRSound::stopLight1Sound() {
    audio().stopMusic(false);
}

void TVRSound::playSoundBackground() {
    backgroundId_ = playEffect("background", false);
    isPlaySound_ = true;
}

void TVRSound::stopSoundBackground() {
    stopEffect(backgroundId_);
    isPlaySound_ = false;
}

void TVRSound::playButtonClickSound() {
    buttonClickId_ = playEffect("button_click", false);
}

void TVRSound::playFreeSpinSound() {
    freeSpinId_ = playEffect("freespin_sound", false);
}

void TVRSound::stopFreeSpinSound() {
    stopEffect(freeSpinId_);
}

void TVRSound::playJackPotSound() {
    jackpotId_ = playEffect("jackpot", false);
}

void TVRSound::stopJackPotSound() {
    stopEffect(jackpotId_);
}

void TVRSound::playLight2Sound() {
    // Loops until stopped by this id. Stop it before playing again, because a second play
    // overwrites the id.
    light2Id_ = playEffect("light2", true);
}

void TVRSound::stopLight2Sound() {
    stopEffect(light2Id_);
}

void TVRSound::playLight3Sound() {
    light3Id_ = playEffect("light3", true);
}

void TVRSound::stopLight3Sound() {
    stopEffect(light3Id_);
}

void TVRSound::playWinSound() {
    winId_ = playEffect("winning", false);
}

void TVRSound::stopWinSound() {
    stopEffect(winId_);
}

void TVRSound::playSoundNote() {
    noteId_ = playEffect("note", false);
}

void TVRSound::playSoundSpin() {
    spinId_ = playEffect("spin", true);
}

void TVRSound::stopSoundSpin() {
    stopEffect(spinId_);
}

void TVRSound::playSoundSpinClick() {
    // The id is dropped, as this cue has no stop method.
    playEffect("spin_click", false);
}

void TVRSound::playSoundStop() {
    playEffect("stop", false);
}

void TVRSound::stopAllSound() {
    // The stored ids and isPlaySound_ keep their values.
    audio().stopAllEffects();
}
