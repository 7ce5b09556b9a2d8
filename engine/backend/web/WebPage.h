#pragma once

// The functions of WebPage.js, the browser's side of the backend: the page's
// canvas, Web Audio and the browser's storage. Main thread only. Paths are
// file-system paths of emscripten's file system (resources preloaded under
// /res, the save folder under /save).

extern "C" {

// ---- the canvas ----
/// Shows a frame of `width` x `height` pixels (bytes red, green, blue, alpha;
/// rows from the top) on the page's canvas; 0 when the page has no canvas.
int zoppel_page_present(const void* pixels, int width, int height);
/// The canvas's place and size on the page in CSS pixels: left, top, width,
/// height into `rect`; 0 when the page has no canvas.
int zoppel_page_canvas_rect(double* rect);
/// Tells the page that the game has ended (it asked the host to close the app).
void zoppel_page_ended();

// ---- Web Audio ----
/// Starts decoding a file (music or effect) unless it is decoded or decoding.
void zoppel_audio_load(const char* path);
/// Frees a file's decoded sound, stopping every effect playing it.
void zoppel_audio_unload(const char* path);
void zoppel_audio_music_play(const char* path, int loop, float volume);
void zoppel_audio_music_stop(int release);
/// 1 holds the music where it is, 0 goes on from there.
void zoppel_audio_music_pause(int paused);
int zoppel_audio_music_playing();
void zoppel_audio_music_volume(float volume);
/// Plays an effect; answers its id (above 0), or -1 when nothing can be played.
int zoppel_audio_effect_play(const char* path, int loop, float rate, float pan, float gain);
/// Stops the effect with this id; 0 stops them all.
void zoppel_audio_effect_stop(int id);
/// Stops everything and frees every decoded sound.
void zoppel_audio_end();

// ---- the browser's storage ----
/// Writes the save folder to the browser's storage (IndexedDB) soon; writes
/// asked for while one runs are made after it, in one go.
void zoppel_storage_persist();
/// Writes made and failed since the page opened, and 1 while one runs or waits.
void zoppel_storage_counts(int* done, int* failed, int* busy);
}
