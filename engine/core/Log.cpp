/*
 * Formats printf-style messages into one line and passes it to the installed sink or to standard
 * error. Both public log functions run formatLine and then deliver, differing only in the verbose
 * flag. The mutex, the sink and the switch live in function-local statics, so logging already
 * works while other globals are being constructed.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

std::atomic<bool>& verboseSwitch() {
    static std::atomic<bool> on{false};
    return on;
}

std::string formatLine(const char* format, va_list args) {
    char stackBuffer[512];
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(copy, args);
    const int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    std::string line;
    if (needed < 0) {
        line = format;
    } else if (static_cast<size_t>(needed) < sizeof stackBuffer) {
        // vsnprintf reports the length without the terminator: 511 characters still fit the
        // 512-byte buffer, 512 take the second pass.
        line.assign(stackBuffer, static_cast<size_t>(needed));
    } else {
        // One extra byte makes room for the terminator and is cut off afterwards: 600 characters
        // need 601.
        line.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

void deliver(const std::string& line, bool verbose) {
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        // The sink is copied under the lock but called outside it, so a sink may itself log or
        // replace the sink without deadlocking.
        sink = currentSink();
    }
    if (sink) {
        sink(line);
    } else if (!verbose || verboseSwitch().load()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    deliver(line, false);
}

void logVerbose(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    deliver(line, true);
}

void setVerboseLogging(bool on) {
    verboseSwitch().store(on);
}

bool verboseLogging() {
    return verboseSwitch().load();
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds this object's address. Nested captures must therefore end in reverse order,
    // or a restored sink would point at a destroyed capture.
    previous_ = setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    setLogSink(std::move(previous_));
}

bool LogCapture::contains(const std::string& text) const {
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
