/*
 * Plays music and sound effects through SDL_mixer. open() looks for a driver that works and
 * returns a backend, or null when none does. Files are loaded on preload or first use and cached
 * by name; names that failed are remembered and not tried again. An effect takes a free mixer
 * channel, and two arrays indexed by channel keep the id and gain it was started with, so later
 * stop and volume calls can find it. The destructor halts playback before it frees the data, then
 * closes the device.
 */
#include "desktop/presenter/SdlAudioBackend.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cmath>

#include "desktop/presenter/AudioDrivers.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace desktop {

namespace {

// A file of its own on disk (not one inside an archive).
bool onDisk(const std::string& path) {
    // stat follows links, so a link to a regular file counts. A path that fails here is read
    // through FileUtils instead.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Maps 0..1 to the mixer's 0..128, rounding to the nearest step: 0.5 gives 64, and 0.7 gives 90
// where truncation would give 89.
int mixVolume(float v) {
    return int(std::lround(double(v) * MIX_MAX_VOLUME));
}

// Opens SDL's audio and the mixer's device on the driver SDL picks (the one
// named by SDL_AUDIODRIVER when set). "" or the reason.
std::string openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return "";
    std::string why = Mix_GetError();
    // Undoes the init above, so the next driver tried gets a fresh start of SDL's audio. On
    // success the subsystem stays up until the destructor quits it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    std::string why;
    bool opened = false;
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    // A driver named in the environment is the sole one tried; there is no fallback to the others
    // when it fails.
    if (asked && *asked) {
        why = openDevice();
        opened = why.empty();
    } else {
        const bool soundCard = hasSoundCard();
        for (const std::string& driver : audioDriversToTry(sdlAudioDrivers(), soundCard)) {
            // SDL reads the hint when its audio starts, so it has to be set before openDevice().
            // The driver that works stays in the hint.
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
            std::string failed = openDevice();
            if (failed.empty()) {
                opened = true;
                break;
            }
            // Reasons pile up as "driver: reason", joined by "; ", for the single log line below.
            why += (why.empty() ? "" : "; ") + driver + ": " + failed;
        }
        if (!opened) {
            // Otherwise the last driver that failed would stay selected for a later start of SDL's
            // audio.
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (!soundCard) why += std::string(why.empty() ? "" : "; ") + "no sound card";
        }
    }
    if (!opened) {
        eng::log("DESKTOP: AUDIO: no audio device (%s); sound is off", why.c_str());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::SdlAudioBackend() {
    Mix_AllocateChannels(kChannels);
    // Owner 0 marks a channel without an effect to stop; gain 1 leaves the effects volume
    // unchanged.
    channelOwner_.assign(kChannels, 0);
    channelGain_.assign(kChannels, 1.0f);
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Music from an archive still streams from musicBytes_, which is a member and so outlives this
    // body.
    for (auto& m : music_) Mix_FreeMusic(m.second);
    for (auto& c : chunks_) Mix_FreeChunk(c.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::logOnce(const std::string& file, const char* what) {
    // insert() reports whether the name is new, so a missing file is logged once. Both loaders
    // share this set.
    if (failed_.insert(file).second) {
        eng::log("DESKTOP: AUDIO: cannot open %s \"%s\": %s", what, file.c_str(), Mix_GetError());
    }
}

Mix_Music* SdlAudioBackend::music(const std::string& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    if (failed_.count(file)) return nullptr;
    const std::string path = eng::FileUtils::instance().fullPathForFilename(file);
    Mix_Music* m = nullptr;
    if (onDisk(path)) {
        m = Mix_LoadMUS(path.c_str());
    } else if (std::string bytes; eng::FileUtils::readFile(path, bytes)) {
        // From an archive: the mixer streams music from memory that has to
        // stay as long as the music does.
        auto held = std::make_unique<std::string>(std::move(bytes));
        // The final 1 makes the mixer close the SDL_RWops, not free the bytes. Moving the pointer
        // into musicBytes_ leaves the string's buffer where it is; if loading fails, the bytes go
        // at the end of this block.
        m = Mix_LoadMUS_RW(SDL_RWFromConstMem(held->data(), int(held->size())), 1);
        if (m) musicBytes_[m] = std::move(held);
    }
    if (!m) {
        logOnce(file, "music");
        return nullptr;
    }
    music_[file] = m;
    return m;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    if (failed_.count(file)) return nullptr;
    const std::string path = eng::FileUtils::instance().fullPathForFilename(file);
    Mix_Chunk* c = nullptr;
    if (onDisk(path)) {
        c = Mix_LoadWAV(path.c_str());
    } else if (std::string bytes; eng::FileUtils::readFile(path, bytes)) {
        // Unlike music, the chunk holds its own decoded samples, so the local bytes may go when
        // this block ends.
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);  // decoded at once
    }
    if (!c) {
        logOnce(file, "effect");
        return nullptr;
    }
    chunks_[file] = c;
    return c;
}

void SdlAudioBackend::preloadMusic(const std::string& file) {
    music(file);
}

void SdlAudioBackend::playMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    // A file that cannot be loaded leaves the music now playing, and currentMusic_, as they were.
    if (!m) return;
    // For music 1 means one play, while Mix_PlayChannel counts extra repeats and takes 0 for one
    // play; -1 loops without end in both.
    Mix_PlayMusic(m, loop ? -1 : 1);
    currentMusic_ = file;
}

void SdlAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    // Without releaseData the music stays cached for the next playMusic(). Music that was
    // preloaded but is not current is not freed here.
    if (releaseData && !currentMusic_.empty()) {
        auto it = music_.find(currentMusic_);
        if (it != music_.end()) {
            // The music is freed before its bytes, since it may still refer to them; the map entry
            // goes last because it supplies the key.
            Mix_FreeMusic(it->second);
            musicBytes_.erase(it->second);
            music_.erase(it);
        }
    }
    currentMusic_.clear();
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

bool SdlAudioBackend::isMusicPlaying() const {
    // Paused music still counts as playing for the mixer, hence the second test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioBackend::preloadEffect(const std::string& file) {
    chunk(file);
}

void SdlAudioBackend::unloadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        // Mix_GetChunk returns the channel's last chunk even after it has ended, so Mix_Playing is
        // asked as well.
        if (Mix_GetChunk(ch) == it->second && Mix_Playing(ch)) Mix_HaltChannel(ch);
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

bool SdlAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float /*pitch*/, float pan,
                                 float gain) {
    Mix_Chunk* c = chunk(file);
    if (!c) return false;
    // Volume and pan go on the channel before it starts, so no first samples
    // sound at the last effect's settings.
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0 || ch >= kChannels) {
        eng::log("DESKTOP: AUDIO: all %d channels busy; \"%s\" not played", kChannels, file.c_str());
        return false;
    }
    Mix_Volume(ch, mixVolume(effectsVolume_ * gain));
    // Panning lowers the far side and leaves the near one full: pan 0 gives 255 and 255, pan 0.5
    // gives 127 left and 255 right, pan -1 gives 255 and 0.
    Uint8 left = Uint8(255 * std::fmin(1.0f, 1.0f - pan)), right = Uint8(255 * std::fmin(1.0f, 1.0f + pan));
    Mix_SetPanning(ch, left, right);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) != ch) return false;
    // Recorded after a successful start, replacing the id of whatever used the channel before;
    // that older id then no longer matches in stopEffect().
    channelOwner_[size_t(ch)] = id;
    channelGain_[size_t(ch)] = gain;
    return true;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channelOwner_[size_t(ch)] == id) {
            // An effect that ended by itself keeps its owner entry, so the channel may already be
            // silent.
            if (Mix_Playing(ch)) Mix_HaltChannel(ch);
            channelOwner_[size_t(ch)] = 0;
        }
    }
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    channelOwner_.assign(kChannels, 0);
}

void SdlAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    // Each channel keeps its own gain under the new volume: volume 0.5 with gain 0.5 sets 32 of
    // 128.
    for (int ch = 0; ch < kChannels; ++ch) Mix_Volume(ch, mixVolume(volume * channelGain_[size_t(ch)]));
}

}  // namespace desktop
