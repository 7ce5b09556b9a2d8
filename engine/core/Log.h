#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Receives every finished log line (without a trailing newline).
using LogSink = std::function<void(const std::string& line)>;

/// Formats a printf-style message and hands it to the current sink
/// (standard error unless a sink is installed).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Formats a line that only says all is well (a path chosen, a file found,
/// a device opened). An installed sink receives it like any other line; the
/// standard-error sink prints it only while verbose logging is on.
void logVerbose(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Turns the printing of verbose lines on standard error on or off (off at start).
void setVerboseLogging(bool on);
/// True while verbose lines are printed on standard error.
bool verboseLogging();

/// Replaces the sink; an empty function restores the standard-error sink.
/// Returns the previous sink so callers can restore it.
LogSink setLogSink(LogSink sink);

/// Installs a sink that collects lines for the lifetime of the object; tests
/// use it to assert on what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line logged since construction (or the last clear()).
    const std::vector<std::string>& lines() const { return lines_; }
    /// True when some line contains `text`.
    bool contains(const std::string& text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace engine
