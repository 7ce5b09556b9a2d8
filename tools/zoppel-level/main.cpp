// zoppel-level: level files, checked the way the game loads them.
//
//   zoppel-level check FILE...  per file its warnings and errors, then "ok" or
//                               "failed"; exit code 1 when a file fails
//   zoppel-level show FILE...   goals, steps, colour list and the board as a grid
//   zoppel-level show FILE --png OUT   the board drawn with the game's pictures
//   zoppel-level generate ...   a new level file from a seed (GenerateCommand.cpp)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "ElementKind.h"
#include "GenerateCommand.h"
#include "tools/LevelCheck.h"
#include "engine/core/Files.h"
#include "tools/uiLevelFile.h"

namespace {

// Printed whole only by --help, on stdout; a bad command line gets one line that points here. The
// exit codes named in it are the ones `check` and `badUsage` return, so they have to change
// together.
const char kUsage[] =
    "usage: zoppel-level check FILE...\n"
    "       zoppel-level show FILE...\n"
    "       zoppel-level show FILE --png OUT\n"
    "       zoppel-level generate [OPTIONS] [-o FILE]   (zoppel-level generate --help)\n"
    "\n"
    "check   each file as the game loads it: its warnings (what is unusual) and\n"
    "        errors (what the game cannot play as meant), then 'ok' or 'failed';\n"
    "        exit code 1 when a file fails\n"
    "show    the steps, goals, colour list and board of each file; with --png\n"
    "        the board drawn with the game's pictures into OUT\n"
    "Exit code 2 for a bad command line.\n";

// Answers the exit code as well as printing, so that `main` can return the call directly. This
// message goes to stderr, while faults of a level file go to stdout under the file's path and end
// in exit code 1.
int badUsage(const std::string& message) {
    std::fprintf(stderr, "zoppel-level: %s\n(zoppel-level --help lists the commands)\n", message.c_str());
    return 2;
}

/// Reads and checks one file; prints the fault and answers false when it fails.
bool load(const std::string& path, LevelFileData& level) {
    std::string why;
    const auto text = engine::Files::readPath(path, &why);
    if (!text) {
        std::printf("%s: error: the file cannot be read: %s\n", path.c_str(), why.c_str());
        return false;
    }
    // `level` is for use only after a true answer. The fault is already printed by then, so
    // callers just pass the failure on.
    std::string fault;
    if (!uiLevelFile::parse(*text, level, fault)) {
        std::printf("%s: error: %s\n", path.c_str(), fault.c_str());
        return false;
    }
    return true;
}

/// Draws the board of `path` into the PNG file `out` with the game's resources,
/// found in the folder holding res/ (the source tree, or $ZOPPEL_ASSET_ROOT).
int showPng(const char* path, const char* out) {
    LevelFileData level;
    if (!load(path, level)) return 1;
    engine::Files& files = engine::Files::instance();
    // A variable that is set but empty counts as unset: both cases take the built-in root. The
    // null test has to come first, because getenv answers null for an unset name.
    const char* root = std::getenv("ZOPPEL_ASSET_ROOT");
    files.setAssetRoot(root && *root ? root : ZOPPEL_DEFAULT_ASSET_ROOT);
    files.addSearchPath("res");
    std::string fault;
    if (!BoardPicture::write(level, out, fault)) {
        std::printf("%s: error: %s\n", path, fault.c_str());
        return 1;
    }
    std::printf("%s: board drawn into %s\n", path, out);
    return 0;
}

// Makes the plural by adding an "s": 1 gives "1 error", 0 and 2 give "0 errors" and "2 errors".
std::string counted(size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

/// Checks one file: its findings, then its verdict. False when it fails.
bool checkOne(const char* path) {
    LevelFileData level;
    if (!load(path, level)) return false;
    const LevelCheck::Findings findings = LevelCheck::review(level);
    for (const std::string& w : findings.warnings) std::printf("%s: warning: %s\n", path, w.c_str());
    for (const std::string& e : findings.errors) std::printf("%s: error: %s\n", path, e.c_str());
    // Errors alone decide the verdict; a file with nothing but warnings still passes. Two errors
    // and one warning end in "failed, 2 errors, 1 warning".
    if (!findings.errors.empty()) {
        // The strings behind these c_str() calls are temporaries that live until the end of the
        // whole printf statement, so the pointers must not be stored and used later.
        std::printf(
            "%s: failed, %s%s\n", path, counted(findings.errors.size(), "error").c_str(),
            findings.warnings.empty() ? "" : (", " + counted(findings.warnings.size(), "warning")).c_str());
        return false;
    }
    if (findings.warnings.empty()) {
        std::printf("%s: ok\n", path);
    } else {
        std::printf("%s: ok, %s\n", path, counted(findings.warnings.size(), "warning").c_str());
    }
    return true;
}

int check(const std::vector<const char*>& files) {
    bool allOk = true;
    // `checkOne` stands left of && so that it runs for every file; the other way round, the first
    // failure would skip the files after it.
    for (const char* file : files) allOk = checkOne(file) && allOk;
    return allOk ? 0 : 1;
}

std::string list(const std::vector<int>& values) {
    if (values.empty()) return "(none)";
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) text += (i ? " " : "") + std::to_string(values[i]);
    return text;
}

// Shows whatever loads, without asking for the findings that `check` prints, so false means only
// that `load` failed.
bool showOne(const char* path) {
    LevelFileData level;
    if (!load(path, level)) return false;
    std::printf("file: %s\n", path);
    std::printf("steps: %d\n", level.steps);
    std::printf("goals:\n");
    for (size_t slot = 0; slot < level.tasks.size(); ++slot) {
        const TaskData& t = level.tasks[slot];
        // A slot without a kind but with a count is printed in full, so that the stray count can
        // be seen.
        if (t.id == GOAL_EMPTY && t.num == 0) {
            std::printf("  slot %zu: empty\n", slot);
        } else {
            std::printf("  slot %zu: %d x kind %d (%s)\n", slot, t.num, t.id, kind::goalName(t.id).c_str());
        }
    }
    const std::vector<int> colours = uiLevelFile::colorIDs(level.colorRow);
    std::string named;
    for (int c : colours) named += (named.empty() ? "" : ", ") + kind::name(c);
    std::printf("colour list: %s%s\n", list(colours).c_str(),
                named.empty() ? "" : (" (" + named + ")").c_str());
    std::printf("change list: %s\n", list(uiLevelFile::changeIDs(level.colorRow)).c_str());
    std::printf("board (cell code = overlay x 1000 + kind; ## no cell, . empty):\n");
    // Five spaces, as wide as the "  0: " before each row, and six places per column as in the
    // cells below. Kind 3 under overlay 2 shows as 2003 and still leaves a gap.
    std::printf("     ");
    for (int c = 0; c < uiLevelFile::ROW_LENGTH; ++c) std::printf("%6d", c);
    std::printf("\n");
    for (int r = 0; r < uiLevelFile::ROW_LENGTH; ++r) {
        std::printf("  %d: ", r);
        for (int code : level.cells[static_cast<size_t>(r)]) {
            if (code == uiLevelFile::NO_CELL) {
                std::printf("%6s", "##");
            } else if (code == ELEMENT_BLANK) {
                std::printf("%6s", ".");
            } else {
                std::printf("%6d", code);
            }
        }
        std::printf("\n");
    }
    std::printf("kinds on the board:\n");
    // Indexed by kind id, so a loaded level's ids must lie within 0 to ELEMENT_LAST.
    int counts[ELEMENT_LAST + 1] = {};
    int bubbles = 0, locks = 0, others = 0;
    for (const auto& row : level.cells) {
        for (int code : row) {
            // The mark of a missing cell is not a cell code: it must be skipped before it is split
            // into kind and overlay and used as an index.
            if (code == uiLevelFile::NO_CELL) continue;
            // A cell under an overlay counts twice, once here by its kind and once below by its
            // overlay, so the printed numbers can add up to more than the cells.
            ++counts[uiLevelFile::colorIdOf(code)];
            const int add = uiLevelFile::addIdOf(code);
            if (add == ADD_BUBBLE) {
                ++bubbles;
            } else if (add == ADD_LOCK) {
                ++locks;
            } else if (add != ADD_NONE) {
                ++others;
            }
        }
    }
    // Blank cells are counted above but not listed, since the loop starts at the first colour.
    for (int k = ELEMENT_COLOR; k <= ELEMENT_LAST; ++k) {
        if (counts[k]) std::printf("  %2d %-30s x %d\n", k, kind::name(k).c_str(), counts[k]);
    }
    if (bubbles) std::printf("  bubbles x %d\n", bubbles);
    if (locks) std::printf("  locks x %d\n", locks);
    if (others) std::printf("  other overlays x %d\n", others);
    return true;
}

int show(const std::vector<const char*>& files) {
    bool allOk = true;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i) std::printf("\n");
        // As in `check`, the call comes first so that a file that fails does not hide the ones
        // after it.
        allOk = showOne(files[i]) && allOk;
    }
    return allOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments the command is empty, which is answered below as a missing command.
    const std::string command = argc >= 2 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "generate") {
        // Help is answered here only when it is the sole argument; any other command line goes to
        // `generateCommand` as it stands.
        if (argc == 3 && (std::string(argv[2]) == "--help" || std::string(argv[2]) == "-h")) {
            std::fputs(generateUsage(), stdout);
            return 0;
        }
        // Program name and command are dropped, so index 0 is the first option: `generate -o FILE`
        // arrives as two arguments.
        return generateCommand(argc - 2, argv + 2);
    }
    if (command.empty()) return badUsage("a command is needed: check, show or generate");
    // Past this point the command is `check` or `show`, which the argument loop and the last line
    // rely on.
    if (command != "check" && command != "show") return badUsage("unknown command '" + command + "'");
    std::vector<const char*> files;
    const char* png = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (command == "show" && arg == "--png") {
            if (i + 1 >= argc) return badUsage("--png needs a file to write");
            // Takes the next argument whatever it looks like and steps over it, so that OUT is not
            // read as a level file. When the option is repeated, the last one counts.
            png = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return badUsage("unknown option '" + arg + "'");
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) return badUsage(command + " needs at least one level file");
    // One OUT can hold one board. The empty list is ruled out just above, so `front()` has a file
    // to give.
    if (png && files.size() != 1) return badUsage("show --png draws one file");
    if (png) return showPng(files.front(), png);
    return command == "check" ? check(files) : show(files);
}
