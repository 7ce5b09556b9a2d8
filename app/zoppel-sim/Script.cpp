/*
 * Turns script text into commands and reads the single values found in them. readScript takes
 * lines from readLine, lets parseLine split them and keeps those that have words; one bad line
 * discards the whole result, so a caller must look at `error` to tell a failed script from an
 * empty one. parseLine leaves the line number alone, which readScript fills in. The value parsers
 * answer nothing instead of a partly read value, and main uses two of them for its options.
 */
#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim {

bool parseLine(const std::string& text, Command& command, std::string& error) {
    command.words.clear();
    std::string word;
    // inWord is kept apart from `word` so that "" still counts as a word, an empty one. Quotes may
    // also sit inside a word: a"b c"d gives ab cd.
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word.push_back(c);
            }
            continue;
        }
        // Ends the line even in the middle of a word; the part before it is still added after the
        // loop. Inside quotes # is plain text.
        if (c == '#') break;
        if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) command.words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (quoted) {
        error = "unterminated quote";
        return false;
    }
    if (inWord) command.words.push_back(word);
    return true;
}

bool readLine(std::istream& in, std::string& text, bool& tooLong) {
    text.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return false;
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading straight from the buffer does not set the stream's state, so the end is
            // marked by hand. A last line without a newline is still returned, and the next call
            // answers false.
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // Tested after the newline, so a line of exactly 4096 bytes passes. The byte that exceeds
        // the limit is consumed and dropped.
        if (text.size() == kMaxLineLength) {
            tooLong = true;
            return true;
        }
        text.push_back(static_cast<char>(c));
    }
}

std::string tooLongError(int line) {
    return "line " + std::to_string(line) + " is longer than " + std::to_string(kMaxLineLength) +
           " bytes, the most a script line may have";
}

std::vector<Command> readScript(std::istream& in, std::string& error) {
    std::vector<Command> commands;
    std::string text;
    int lineNumber = 0;
    bool tooLong = false;
    while (readLine(in, text, tooLong)) {
        Command command;
        // Blank lines count too, so the number matches the script as an editor shows it.
        command.line = ++lineNumber;
        if (tooLong) {
            error = tooLongError(lineNumber);
            return {};
        }
        if (!parseLine(text, command, error)) {
            error = "line " + std::to_string(lineNumber) + ": " + error;
            return {};
        }
        if (!command.words.empty()) commands.push_back(std::move(command));
    }
    return commands;
}

std::optional<int64_t> parseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Overflow such as 1e999 comes back as infinity, so this one test refuses it along with inf
    // and nan.
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Counts years from March, which puts the leap day last: January and February belong to the
    // year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. For 1970-01-01, era 4 gives 584388 and doe is 135080; less
    // 719468 that makes 0.
    return era * 146097 + doe - 719468;
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

std::optional<int64_t> parseDateTime(const std::string& text) {
    int y, mo, d, h, mi, s;
    char tail;
    // `tail` matches only if something follows the seconds, which makes seven conversions; exactly
    // six means the text ended there.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
        return std::nullopt;
    }
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes monthDays. The day's upper limit waits until the
    // month's length is known.
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || h > 23 || h < 0 || mi < 0 || mi > 59 || s < 0 || s > 59) {
        return std::nullopt;
    }
    const int length = monthDays[mo - 1] + (mo == 2 && isLeap(y) ? 1 : 0);
    if (d > length) return std::nullopt;
    return daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

}  // namespace sim
