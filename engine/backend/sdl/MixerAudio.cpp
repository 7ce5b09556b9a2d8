/*
 * Plays music and sound effects through SDL2_mixer, opening the device at the first call that
 * loads or plays something. Such calls pass through open(), and when it has failed once they
 * return without effect; calls that stop or query do not open anything. Effects are decoded once,
 * kept by path and started on a fixed set of channels, while two tables indexed by channel
 * remember the id and chunk last started there. The tables lead from an id back to its channel and
 * show what to halt before a chunk is freed. end() gives everything back, and a later call may
 * open the device again.
 */
#include "engine/backend/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/EffectBursts.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The channel tables in State have this length and open() asks the mixer for as many channels, so
// a channel number from the mixer can index them directly.
constexpr int kChannels = 32;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. The negated test also catches NaN, which then
// counts as silence instead of reaching lround.
int mixerVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

/// ALSA prints every step of a failed search for a sound card on standard
/// error; on a machine without one that is a page of noise before the one line
/// that matters ("no audio device"). Its lines go to the verbose log instead.
void alsaLine(const char* file, int line, const char* function, int error, const char* format, ...) {
    // A longer message is cut to fit; vsnprintf still ends it with a zero.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logVerbose("ALSA lib %s:%d:(%s) %s%s%s", file, line, function, text, error ? ": " : "",
               error ? snd_strerror(error) : "");
}

}  // namespace

struct MixerAudio::State {
    bool open = false;
    bool failed = false;  // no device: stay silent, do not try again
    bool pitchLogged = false;
    Mix_Music* music = nullptr;
    std::string musicPath;
    float volume = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    // 0 means no id. An effect that ends by itself leaves its id here until the channel is used
    // again, so a match alone does not prove that it still sounds.
    std::vector<int> channelIds = std::vector<int>(kChannels, 0);  // effect id playing on each channel
    // Lets unloadEffect find the channels that may still read a chunk. stopEffect and
    // stopAllEffects leave these entries in place.
    std::vector<Mix_Chunk*> channelChunks = std::vector<Mix_Chunk*>(kChannels, nullptr);
    int nextId = 1;
    EffectBursts bursts;

    // Answers the kept chunk or loads it; the map owns it until unloadEffect or end. A failure is
    // not remembered, so the next call tries the file again and logs again.
    Mix_Chunk* chunk(const std::string& path) {
        auto found = chunks.find(path);
        if (found != chunks.end()) return found->second;
        Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
        if (!loaded) {
            log("audio: effect \"%s\" cannot be loaded: %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        chunks[path] = loaded;
        return loaded;
    }

    // Holds one music at a time. The same path is a quick success that leaves playback alone;
    // another path stops and frees the old music first, so after a failed load none is left.
    bool loadMusic(const std::string& path) {
        if (music && musicPath == path) return true;
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            music = nullptr;
            musicPath.clear();
        }
        // The decoder follows the file: mp3, ogg and the others SDL2_mixer knows.
        music = Mix_LoadMUS(path.c_str());
        if (!music) {
            log("audio: music \"%s\" cannot be loaded: %s", path.c_str(), Mix_GetError());
            return false;
        }
        musicPath = path;
        return true;
    }
};

MixerAudio::MixerAudio() : state_(std::make_unique<State>()) {}

MixerAudio::~MixerAudio() {
    end();
}

bool MixerAudio::open() {
    State& s = *state_;
    if (s.open) return true;
    // The failure outlasts end(): nothing clears it, so the device is tried once per object.
    if (s.failed) return false;
    // SDL loads the same libasound, so the handler holds for its device search.
    snd_lib_error_set_handler(alsaLine);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device, playing silent (%s)", SDL_GetError());
        s.failed = true;
        return false;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    const int decoders = Mix_Init(wanted);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: no audio device, playing silent (%s)", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.failed = true;
        return false;
    }
    // A missing decoder is only reported, because the device works and effects or music in other
    // formats can still play.
    if ((decoders & wanted) != wanted) {
        log("audio: %s%s decoding is not available", (decoders & MIX_INIT_MP3) ? "" : "mp3 ",
            (decoders & MIX_INIT_OGG) ? "" : "ogg ");
    }
    Mix_AllocateChannels(kChannels);
    // A volume set while the device was closed takes effect here.
    Mix_VolumeMusic(mixerVolume(s.volume));
    std::fill(s.channelIds.begin(), s.channelIds.end(), 0);
    std::fill(s.channelChunks.begin(), s.channelChunks.end(), nullptr);
    s.open = true;
    return true;
}

bool MixerAudio::isOpen() const {
    return state_->open;
}

void MixerAudio::preloadMusic(const std::string& path) {
    if (!open()) return;
    state_->loadMusic(path);
}

void MixerAudio::playMusic(const std::string& path, bool loop) {
    if (!open()) return;
    State& s = *state_;
    if (!s.loadMusic(path)) return;
    // Music counts plays, so 1 is once, whereas Mix_PlayChannel below counts repeats, so there 0
    // is once; -1 is endless in both.
    if (Mix_PlayMusic(s.music, loop ? -1 : 1) != 0) {
        log("audio: music \"%s\" cannot be played: %s", path.c_str(), Mix_GetError());
    }
}

void MixerAudio::stopMusic(bool release) {
    State& s = *state_;
    if (!s.open) return;
    Mix_HaltMusic();
    if (release && s.music) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
        s.musicPath.clear();
    }
}

void MixerAudio::pauseMusic() {
    if (state_->open) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (state_->open) Mix_ResumeMusic();
}

// Paused music still counts as playing, since Mix_PlayingMusic does not look at the pause.
bool MixerAudio::isMusicPlaying() const {
    return state_->open && Mix_PlayingMusic() != 0;
}

void MixerAudio::setMusicVolume(float volume) {
    State& s = *state_;
    s.volume = !(volume > 0.0f) ? 0.0f : std::min(volume, 1.0f);
    if (s.open) Mix_VolumeMusic(mixerVolume(s.volume));
}

float MixerAudio::musicVolume() const {
    return state_->volume;
}

void MixerAudio::preloadEffect(const std::string& path) {
    if (!open()) return;
    state_->chunk(path);
}

int MixerAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!open()) return -1;
    State& s = *state_;
    Mix_Chunk* chunk = s.chunk(path);
    if (!chunk) return -1;
    if (pitch != 1.0f && !s.pitchLogged) {
        log("audio: pitch %g is not supported; effects play at pitch 1", static_cast<double>(pitch));
        s.pitchLogged = true;
    }
    // When the burst gives no gain, no new channel starts and the caller gets the id the burst
    // holds for this path.
    const std::optional<float> voiceGain = s.bursts.admit(path, gain, loop);
    if (!voiceGain) return s.bursts.burstId(path);
    // Pick the channel first so that volume and panning are set before it sounds.
    int channel = Mix_GroupAvailable(-1);
    // With all channels busy the one started longest ago is cut off for the new effect.
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0 || channel >= kChannels) return -1;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixerVolume(*voiceGain));
    // Panning only lowers the far side: 0.5 gives left 128 and right 255, -1 gives left 255 and
    // right 0. NaN plays centred.
    const float p = std::isnan(pan) ? 0.0f : std::max(-1.0f, std::min(1.0f, pan));
    const auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1.0f)));
    const auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1.0f)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("audio: effect \"%s\" cannot be played: %s", path.c_str(), Mix_GetError());
        return -1;
    }
    const int id = s.nextId++;
    if (s.nextId <= 0) s.nextId = 1;
    // Overwriting the entry also retires the id of an effect cut off here, so a later stopEffect
    // with that old id cannot stop the new one.
    s.channelIds[static_cast<std::size_t>(channel)] = id;
    s.channelChunks[static_cast<std::size_t>(channel)] = chunk;
    s.bursts.played(path, id);
    return id;
}

// Ids of 0 and below are refused because 0 marks an empty table entry and playEffect answers -1
// for failure.
void MixerAudio::stopEffect(int id) {
    State& s = *state_;
    if (!s.open || id <= 0) return;
    for (int c = 0; c < kChannels; ++c) {
        if (s.channelIds[static_cast<std::size_t>(c)] == id) {
            if (Mix_Playing(c)) Mix_HaltChannel(c);
            s.channelIds[static_cast<std::size_t>(c)] = 0;
        }
    }
}

void MixerAudio::stopAllEffects() {
    State& s = *state_;
    if (!s.open) return;
    Mix_HaltChannel(-1);
    std::fill(s.channelIds.begin(), s.channelIds.end(), 0);
}

void MixerAudio::unloadEffect(const std::string& path) {
    State& s = *state_;
    auto found = s.chunks.find(path);
    if (!s.open || found == s.chunks.end()) return;
    for (int c = 0; c < kChannels; ++c) {
        if (s.channelChunks[static_cast<std::size_t>(c)] == found->second) {
            Mix_HaltChannel(c);  // a chunk must not be freed while it plays
            s.channelChunks[static_cast<std::size_t>(c)] = nullptr;
            s.channelIds[static_cast<std::size_t>(c)] = 0;
        }
    }
    Mix_FreeChunk(found->second);
    s.chunks.erase(found);
}

// Chunks and music are freed after everything is halted and before the device closes. The volume
// returns to 1, but ids go on counting, so an old id does not at once name a new effect.
void MixerAudio::end() {
    State& s = *state_;
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : s.chunks) Mix_FreeChunk(entry.second);
    s.chunks.clear();
    if (s.music) Mix_FreeMusic(s.music);
    s.music = nullptr;
    s.musicPath.clear();
    std::fill(s.channelIds.begin(), s.channelIds.end(), 0);
    std::fill(s.channelChunks.begin(), s.channelChunks.end(), nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.volume = 1.0f;
    s.open = false;
}

std::size_t MixerAudio::loadedEffects() const {
    return state_->chunks.size();
}

std::string MixerAudio::loadedMusic() const {
    return state_->musicPath;
}

bool MixerAudio::isEffectPlaying(int id) const {
    const State& s = *state_;
    if (!s.open || id <= 0) return false;
    for (int c = 0; c < kChannels; ++c) {
        if (s.channelIds[static_cast<std::size_t>(c)] == id) return Mix_Playing(c) != 0;
    }
    return false;
}

int MixerAudio::playingEffects() const {
    if (!state_->open) return 0;
    int n = 0;
    for (int c = 0; c < kChannels; ++c) n += Mix_Playing(c) != 0;
    return n;
}

// Loads and keeps the effect as playing it would, then copies the samples, so the result outlives
// unloadEffect. alen counts bytes: 4096 bytes give 2048 values, or 1024 stereo frames.
std::vector<int16_t> MixerAudio::effectSamples(const std::string& path) {
    if (!open()) return {};
    Mix_Chunk* chunk = state_->chunk(path);
    if (!chunk) return {};
    // The device was opened as 16-bit stereo at 44.1 kHz, and chunks are converted to it on loading.
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    return std::vector<int16_t>(samples, samples + chunk->alen / sizeof(int16_t));
}

}  // namespace engine
