#pragma once
// The page's side of the web host (library_tovrana.js), as C functions.
extern "C" {

// The data folder: mounts dir as an IndexedDB-backed folder and loads what
// the database holds; tovrana_web_storage_ready(1) follows from the event
// loop, or (0) when IndexedDB is refused and the folder lives in memory only.
void tovrana_storage_open(const char* dir);
// Writes the folder as it is now to IndexedDB in one transaction (after the
// one under way, when one is).
void tovrana_storage_save();

// A line of text shown over the page (no WebGL, no storage).
void tovrana_page_note(const char* text);
// The first frame has been drawn: the page drops its progress.
void tovrana_page_first_frame();
// The page address's query parameter name into out; 0 when it has none.
int tovrana_page_query(const char* name, char* out, int size);
void tovrana_page_language(char* out, int size);
void tovrana_page_user_agent(char* out, int size);
// Opens an http(s) page in a new tab; 0 when the address is not one.
int tovrana_page_open_url(const char* url);
// The canvas's place on the page in CSS pixels and the device pixel ratio:
// left, top, width, height, ratio.
void tovrana_canvas_rect(double* out);

void tovrana_audio_preload(const char* file);
void tovrana_audio_unload(const char* file);
void tovrana_audio_play_music(const char* file, int loop);
void tovrana_audio_stop_music(int release);
void tovrana_audio_pause_music();
void tovrana_audio_resume_music();
int tovrana_audio_music_playing();
void tovrana_audio_volumes(float music, float effects);
int tovrana_audio_play_effect(unsigned id, const char* file, int loop, float pitch, float pan, float gain);
void tovrana_audio_stop_effect(unsigned id);
void tovrana_audio_stop_all_effects();
void tovrana_audio_pause_effects(int paused);
}
