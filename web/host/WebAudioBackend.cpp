/*
 * Hands the engine's audio calls to the page's JavaScript functions, which do the playing. File
 * names are resolved to full paths first, flags travel as 1 or 0, and integer results come back as
 * bool. The two volumes are the only state kept here, because the page takes them as a pair.
 */
#include "WebAudioBackend.h"

#include "WebJs.h"
#include "engine/FileUtils.h"

namespace web {

namespace {

// Preload, play and unload all resolve names here. The callers' c_str() points into a temporary
// that lives only until the call returns.
std::string path(const std::string& file) {
    return eng::FileUtils::instance().fullPathForFilename(file);
}

}  // namespace

void WebAudioBackend::preloadMusic(const std::string& file) {
    tovrana_audio_preload(path(file).c_str());
}

void WebAudioBackend::playMusic(const std::string& file, bool loop) {
    tovrana_audio_play_music(path(file).c_str(), loop ? 1 : 0);
}

void WebAudioBackend::stopMusic(bool releaseData) {
    tovrana_audio_stop_music(releaseData ? 1 : 0);
}

void WebAudioBackend::pauseMusic() {
    tovrana_audio_pause_music();
}

void WebAudioBackend::resumeMusic() {
    tovrana_audio_resume_music();
}

void WebAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    // The stored effects volume has to go along: with effects at 0.5, setting music to 0.3 sends
    // 0.3 and 0.5.
    tovrana_audio_volumes(musicVolume_, effectsVolume_);
}

bool WebAudioBackend::isMusicPlaying() const {
    return tovrana_audio_music_playing() != 0;
}

void WebAudioBackend::preloadEffect(const std::string& file) {
    tovrana_audio_preload(path(file).c_str());
}

void WebAudioBackend::unloadEffect(const std::string& file) {
    tovrana_audio_unload(path(file).c_str());
}

bool WebAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    return tovrana_audio_play_effect(id, path(file).c_str(), loop ? 1 : 0, pitch, pan, gain) != 0;
}

void WebAudioBackend::stopEffect(unsigned id) {
    tovrana_audio_stop_effect(id);
}

void WebAudioBackend::stopAllEffects() {
    tovrana_audio_stop_all_effects();
}

void WebAudioBackend::pauseAllEffects() {
    tovrana_audio_pause_effects(1);
}

void WebAudioBackend::resumeAllEffects() {
    tovrana_audio_pause_effects(0);
}

void WebAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    tovrana_audio_volumes(musicVolume_, effectsVolume_);
}

}  // namespace web
