/*
 * Stands in for a sounding engine by keeping a log of calls beside a small model of what would be
 * playing. Each engine call passes through record, which appends to the log and trims it to the
 * limit, and then or before that updates the music, volume and effect state. Calls with an empty
 * path are recorded too, but leave that state alone.
 */
#include "engine/audio/HeadlessAudio.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string flag(const char* name, bool value) {
    return std::string(name) + (value ? "=1" : "=0");
}

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // also NaN
    return std::min(volume, 1.0f);
}

}  // namespace

std::string AudioCall::text() const {
    std::string line = method;
    if (!file.empty()) line += " \"" + file + "\"";
    for (const std::string& argument : arguments) line += " " + argument;
    return line;
}

std::vector<std::string> HeadlessAudio::callLines() const {
    std::vector<std::string> lines;
    lines.reserve(calls_.size());
    for (const AudioCall& call : calls_) lines.push_back(call.text());
    return lines;
}

void HeadlessAudio::record(const char* method, const std::string& file, std::vector<std::string> arguments) {
    calls_.push_back({method, file, std::move(arguments)});
    // Trimming after the append means the call just made survives any limit but 0.
    trim();
}

void HeadlessAudio::setCallLimit(size_t limit) {
    limit_ = limit;
    trim();
}

void HeadlessAudio::trim() {
    if (limit_ == 0) return;
    // With a limit of 3 and 5 calls kept, the two oldest go and the dropped count grows by 2.
    while (calls_.size() > limit_) {
        calls_.pop_front();
        ++dropped_;
    }
}

void HeadlessAudio::preloadMusic(const std::string& path) {
    record("preloadMusic", path);
    if (path.empty()) log("audio: preloadMusic without a file");
}

void HeadlessAudio::playMusic(const std::string& path, bool loop) {
    record("playMusic", path, {flag("loop", loop)});
    if (path.empty()) {
        log("audio: playMusic without a file");
        return;
    }
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
    musicLoop_ = loop;
}

void HeadlessAudio::stopMusic(bool release) {
    record("stopMusic", "", {flag("release", release)});
    musicPlaying_ = false;
    musicPaused_ = false;
    if (release) music_.clear();
}

void HeadlessAudio::pauseMusic() {
    record("pauseMusic", "");
    // Paused is set only while music plays, and stopMusic and end clear both flags, so paused
    // music also counts as playing.
    if (musicPlaying_) musicPaused_ = true;
}

void HeadlessAudio::resumeMusic() {
    record("resumeMusic", "");
    musicPaused_ = false;
}

void HeadlessAudio::setMusicVolume(float volume) {
    // Clamped before recording, so a call with 1.5 is logged as 1.
    volume_ = clampVolume(volume);
    record("setMusicVolume", "", {number(volume_)});
}

void HeadlessAudio::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    if (path.empty()) {
        log("audio: preloadEffect without a file");
        return;
    }
    loaded_.insert(path);
}

int HeadlessAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    int id = -1;
    if (path.empty()) {
        log("audio: playEffect without a file");
    } else {
        // Only a start with a file uses up an id; without one the answer stays -1.
        id = nextId_++;
        loaded_.insert(path);
        if (loop) looping_[id] = path;
    }
    // Recorded last, because the line ends with the id answered.
    record("playEffect", path,
           {flag("loop", loop), "pitch=" + number(pitch), "pan=" + number(pan), "gain=" + number(gain),
            "-> " + std::to_string(id)});
    return id;
}

void HeadlessAudio::stopEffect(int id) {
    record("stopEffect", "", {std::to_string(id)});
    // Ids of one-shot effects were never in this map, so erasing them changes nothing.
    looping_.erase(id);
}

void HeadlessAudio::stopAllEffects() {
    record("stopAllEffects", "");
    looping_.clear();
}

void HeadlessAudio::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    loaded_.erase(path);
    for (auto it = looping_.begin(); it != looping_.end();) {
        // Erasing answers the next entry, which keeps the loop valid after a removal.
        it = it->second == path ? looping_.erase(it) : std::next(it);
    }
}

// The call log and the id counter survive, so an id from before the end is not given out again
// afterwards.
void HeadlessAudio::end() {
    record("end", "");
    music_.clear();
    musicPlaying_ = false;
    musicPaused_ = false;
    volume_ = 1.0f;
    loaded_.clear();
    looping_.clear();
}

std::vector<int> HeadlessAudio::playingEffects() const {
    std::vector<int> ids;
    for (const auto& entry : looping_) ids.push_back(entry.first);
    return ids;
}

}  // namespace engine
