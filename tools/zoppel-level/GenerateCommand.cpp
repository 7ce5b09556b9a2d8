/*
 * Turns the command line of the generate command into GenerateOptions, has LevelGenerator draw a
 * level from them and writes it as JSON to standard output or a file. The small parsers at the top
 * check only the form of a value. Once the level is written, LevelCheck reviews it and its
 * findings go to standard error, apart from the JSON. The help text is put together from fixed
 * text and the kinds table, so its list of kinds follows that table.
 */
#include "GenerateCommand.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ElementKind.h"
#include "LevelGenerator.h"
#include "tools/LevelCheck.h"

namespace {

// The bounds also catch values that strtol has clamped, and keep the cast to int lossless. On
// failure value is left as it was.
bool toInt(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < -1000000 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

/// "NAME[:COUNT][@REGION]".
bool toPlacement(const std::string& text, GenerateOptions::Placement& p, bool countNeeded) {
    // The region is cut off first, then the count: "row:3@top" gives region "top", name "row" and
    // count 3. What the text leaves out keeps the value p came with.
    std::string rest = text;
    if (const size_t at = rest.find('@'); at != std::string::npos) {
        p.region = rest.substr(at + 1);
        rest = rest.substr(0, at);
    }
    const size_t colon = rest.find(':');
    p.name = rest.substr(0, colon);
    if (colon == std::string::npos) return !countNeeded && !p.name.empty();
    // A placement that needs a count needs at least 1, while a goal may also say 0.
    return !p.name.empty() && toInt(rest.c_str() + colon + 1, p.count) && p.count >= (countNeeded ? 1 : 0);
}

/// "1,2,3,45".
bool toList(const std::string& text, std::vector<int>& values) {
    // Order and repeats are kept, since the position of a number carries meaning in a colour map.
    // An empty item fails in toInt, so "1,2," is refused.
    values.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int v = 0;
        if (!toInt(item.c_str(), v)) return false;
        values.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !values.empty();
}

/// The kinds the options take, from the words of the kinds table: "kinds:
/// colour1..6, row, ..., colourtool[1..6], ...", in lines of the help's width.
std::string kindsHelp() {
    constexpr size_t kWidth = 90;
    std::string out = "kinds:";
    size_t lineStart = 0;
    std::vector<std::string> words;
    for (const kind::Family& f : kind::FAMILIES) {
        // Families without a word cannot be named in an option, so the help passes over them.
        if (!f.word) continue;
        const std::string members = "1.." + std::to_string(f.last - f.first + 1);
        std::string w = f.word;
        if (f.numbered == kind::Numbered::ByColour) {
            w += f.first == ELEMENT_COLOR ? members : "[" + members + "]";  // a plain colour needs its number
        } else if (f.numbered != kind::Numbered::No) {
            w += members;
        }
        words.push_back(w);
    }
    words.insert(words.end(), {"bubble", "lock"});  // the overlays, as goals
    for (const std::string& w : words) {
        // The 2 stands for the space and the comma put around each word. A new line starts with
        // one space, and the word's own space makes the indent two.
        if (out.size() - lineStart + w.size() + 2 > kWidth) {
            out += "\n ";
            lineStart = out.size() - 2;
        }
        // The last word gets its comma too, because generateUsage goes on with "or a colour id".
        out += " " + w + ",";
    }
    return out + "\n";
}

int bad(const std::string& message) {
    std::fprintf(stderr, "zoppel-level generate: %s\n%s", message.c_str(), generateUsage());
    return 2;
}

/// The help up to the kinds.
const char* usageOptions() {
    return "usage: zoppel-level generate [OPTIONS] [-o FILE]\n"
           "  --seed N             seed of the draws (default 1): the same options and seed give the same "
           "file\n"
           "  --number N           entry 0 of the file, the level number (not read by the game)\n"
           "  --shape NAME         full, corners, diamond, cross, hourglass, ring, arch or split\n"
           "  --size RxC           the board's box, centred in the 9 x 9 grid (default 9x9)\n"
           "  --holes N            holes drawn at random\n"
           "  --no-mirror          holes, obstacles and overlays are not mirrored left to right\n"
           "  --colours N          refill colours 1 to N (default 4)\n"
           "  --colour-row LIST    the colour row as written, e.g. 1,2,3,45\n"
           "  --obstacle K:N[@R]   N elements of kind K in region R; repeatable\n"
           "  --overlay O:N[@R]    N overlays (bubble, lock) on colours, jewels or tools; repeatable\n"
           "  --goal K[:N]         a goal slot, up to four; without N everything of K on the board\n"
           "  --steps N            steps of the level (default 25)\n"
           "  --set R,C=CODE       cell (row R, column C) gets the cell code CODE; repeatable\n"
           "  --colour-map LIST    colours 1 to 6 written as these, e.g. 4,1,5,2,6,3 writes colour 1\n"
           "                       as 4 and colour 2 as 1 (row, board and goals; the same board)\n"
           "  -o FILE              write to FILE instead of standard output\n";
}

}  // namespace

const char* generateUsage() {
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and callers must not free it.
    static const std::string usage =
        usageOptions() + kindsHelp() +
        "  or a colour id (goal kinds as the file writes them);\n"
        "  a family without a number draws a level colour per cell\n"
        "regions: any, top, middle, bottom, upper, lower, centre, edge, rowsA-B\n";
    return usage.c_str();
}

int generateCommand(int argc, char** argv) {
    GenerateOptions o;
    std::string outPath;
    // Starts at 0 because the arguments begin with the first option, without a program or command
    // name.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-mirror") {
            o.mirror = false;
            continue;
        }
        if (i + 1 >= argc) return bad("'" + arg + "' needs a value");
        const std::string value = argv[++i];
        int n = 0;
        // Made anew for each option, so that a region or count from an earlier placement cannot
        // carry over.
        GenerateOptions::Placement p;
        if (arg == "--seed") {
            char* end = nullptr;
            const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            // strtoull accepts a minus sign and would turn "-1" into a huge seed, hence the test
            // of the first character.
            if (value.empty() || value[0] == '-' || *end != '\0') return bad("--seed needs a whole number");
            o.seed = seed;
        } else if (arg == "--number" && toInt(value.c_str(), n)) {
            o.number = n;
        } else if (arg == "--shape") {
            o.shape = value;
        } else if (arg == "--size") {
            const size_t x = value.find('x');
            if (x == std::string::npos || !toInt(value.substr(0, x).c_str(), o.rows) ||
                !toInt(value.c_str() + x + 1, o.cols)) {
                return bad("--size needs ROWSxCOLS, e.g. 7x9");
            }
        } else if (arg == "--holes" && toInt(value.c_str(), n) && n >= 0) {
            o.holes = n;
        } else if (arg == "--colours" && toInt(value.c_str(), n)) {
            o.colours = n;
        } else if (arg == "--colour-row" && toList(value, o.colourRow)) {
        } else if (arg == "--colour-map" && toList(value, o.colourMap)) {
        } else if (arg == "--obstacle" && toPlacement(value, p, true)) {
            o.obstacles.push_back(p);
        } else if (arg == "--overlay" && toPlacement(value, p, true)) {
            o.overlays.push_back(p);
        } else if (arg == "--goal" && toPlacement(value, p, false) && p.region == "any") {
            // Goals share the placement syntax but have no region, so a goal naming one other than
            // "any" fails the test above and ends as a bad option.
            o.goals.push_back({p.name, p.count});
        } else if (arg == "--set") {
            GenerateOptions::Cell cell;
            if (std::sscanf(value.c_str(), "%d,%d=%d", &cell.row, &cell.col, &cell.code) != 3) {
                return bad("--set needs ROW,COL=CODE, e.g. 4,4=9");
            }
            o.cells.push_back(cell);
        } else if (arg == "--steps" && toInt(value.c_str(), n)) {
            o.steps = n;
        } else if (arg == "-o") {
            outPath = value;
        } else {
            // Reached by unknown options and also by known ones whose value failed the test in
            // their condition, which is why the message shows both.
            return bad("bad option '" + arg + " " + value + "'");
        }
    }
    LevelFileData level;
    std::string fault;
    if (!LevelGenerator::generate(o, level, fault)) {
        std::fprintf(stderr, "zoppel-level generate: %s\n", fault.c_str());
        return 1;
    }
    // The text is complete before the file is opened, so a failed generation does not truncate an
    // existing file.
    const std::string text = LevelGenerator::toJson(level, o.number);
    if (outPath.empty()) {
        std::fputs(text.c_str(), stdout);
    } else {
        std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings write errors out while they can still be reported; a file that could not
        // be opened fails here as well.
        if (!out.flush()) {
            std::fprintf(stderr, "zoppel-level generate: cannot write %s\n", outPath.c_str());
            return 1;
        }
    }
    // What the checker would say about it, so that the designer sees it at once.
    const char* name = outPath.empty() ? "generated level" : outPath.c_str();
    const LevelCheck::Findings findings = LevelCheck::review(level);
    // Findings do not change the exit code: the level has been written by now, and even errors end
    // with 0.
    for (const std::string& w : findings.warnings) std::fprintf(stderr, "%s: warning: %s\n", name, w.c_str());
    for (const std::string& e : findings.errors) std::fprintf(stderr, "%s: error: %s\n", name, e.c_str());
    return 0;
}
