// zoppel-save: the player's two save files, readable.
//
//   zoppel-save dump DIR         both files of the folder as JSON, every value by
//                                the name of its player-data member
//   zoppel-save new DIR [--force] writes both files with a new player's values
//                                (refuses to replace existing files without --force)
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SaveFields.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "extension/io/RecordStore.h"
#include "tools/uiData.h"
#include "tools/uiRms.h"

namespace {

const char kUsage[] =
    "usage: zoppel-save dump DIR\n"
    "       zoppel-save new DIR [--force]\n"
    "\n"
    "dump    both save files of the folder DIR as JSON, every value by the name\n"
    "        of its player-data member\n"
    "new     writes both files with a new player's values; existing files are\n"
    "        kept unless --force is given\n"
    "Exit code: 0; 1 when DIR is no folder or a file cannot be written; 2 for a\n"
    "bad command line.\n";

// Returns the exit code as well as printing, so main can reject an argument with a single return
// statement. The message goes to standard error, which keeps standard output empty for a caller
// that pipes the JSON.
int badUsage(const std::string& message) {
    std::fprintf(stderr, "zoppel-save: %s\n(zoppel-save --help lists the commands)\n", message.c_str());
    return 2;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where plain char is signed, bytes from 0x80 up are negative and would pass the c < 0x20
        // test below; the cast prevents that.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // The escape is always six characters plus the terminator, since c is below 0x20 here,
            // so eight bytes are enough.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// stat follows symbolic links, so a link to a folder is accepted. The mode is looked at only when
// stat has succeeded; a missing path gives false.
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// One file's object: presence, sizes and the values by member name, in file
/// order (entries of an array member are gathered into one JSON array).
void dumpFile(const char* storeName, const std::vector<uiRms::Value>& layout, bool last) {
    const SaveFields file = readSaveFields(storeName, layout);
    std::printf("  %s: {\n", jsonString(std::string(storeName) + "_db").c_str());
    std::printf("    \"path\": %s,\n", jsonString(file.path).c_str());
    // A file has three outcomes: present but unreadable, absent, or readable. Both early exits
    // close the object themselves, so each must repeat the comma rule driven by last.
    if (file.present && !file.readable) {
        std::printf(
            "    \"present\": true,\n    \"readable\": false,\n    \"error\": %s,\n"
            "    \"expectedSize\": %d\n  }%s\n",
            jsonString(file.error).c_str(), file.expectedSize, last ? "" : ",");
        return;
    }
    if (!file.present) {
        std::printf("    \"present\": false,\n    \"expectedSize\": %d\n  }%s\n", file.expectedSize,
                    last ? "" : ",");
        return;
    }
    std::printf(
        "    \"present\": true,\n    \"readable\": true,\n    \"size\": %ld,\n    \"expectedSize\": %d,\n    "
        "\"sizeNote\": %s,\n",
        file.size, file.expectedSize, jsonString(saveSizeNote(file)).c_str());
    std::printf("    \"fields\": {\n");
    for (size_t i = 0; i < file.fields.size(); ++i) {
        const SaveFields::Field& field = file.fields[i];
        std::string text;
        if (field.isArray) {
            text = "[";
            // Values are inserted without quoting, so they must already be valid JSON text.
            // Entries "1" and "2" give [1, 2], and an array without entries gives [].
            for (size_t k = 0; k < field.values.size(); ++k) text += (k ? ", " : "") + field.values[k];
            text += "]";
        } else {
            // A field that is not an array must hold at least one value, as there is no check
            // before the access.
            text = field.values[0];
        }
        std::printf("      %s: %s%s\n", jsonString(field.name).c_str(), text.c_str(),
                    i + 1 < file.fields.size() ? "," : "");
    }
    // The line is left open because the optional reservedNonZero member has to put its comma
    // directly after this brace.
    std::printf("    }");
    if (file.hasReserved) std::printf(",\n    \"reservedNonZero\": %d", file.reservedNonZero);
    std::printf("\n  }%s\n", last ? "" : ",");
}

// Returns 0 even if a file is absent or unreadable; a script has to look at "present" and
// "readable" in the JSON instead.
int dump() {
    std::printf("{\n");
    dumpFile(uiRms::RMS_NAME, uiRms::mainFileLayout(), false);
    dumpFile(uiRms::RMS_V2_NAME, uiRms::version2FileLayout(), true);
    std::printf("}\n");
    return 0;
}

int writeNew(bool force) {
    const std::string mainPath = RecordStore::recordPath(uiRms::RMS_NAME);
    const std::string v2Path = RecordStore::recordPath(uiRms::RMS_V2_NAME);
    struct stat info {};
    // One existing file is enough to refuse, so a folder holding just one of the two is left
    // untouched.
    if (!force && (::stat(mainPath.c_str(), &info) == 0 || ::stat(v2Path.c_str(), &info) == 0)) {
        std::fprintf(stderr, "zoppel-save: save files exist in this folder; add --force to replace them\n");
        return 1;
    }
    // The write functions take no arguments and work from shared state, so the reset has to come
    // before both of them.
    uiData::resetStaticData();
    // Both writes run before either result is checked, so a failure of the first does not skip the
    // second. Exit code 1 can therefore still leave one new file in the folder.
    const bool mainOk = uiRms::writeRMS();
    const bool v2Ok = uiRms::writeVersion2RMS();
    if (!mainOk || !v2Ok) {
        // If both writes fail, only the main file's path is named.
        std::fprintf(stderr, "zoppel-save: could not write %s\n",
                     !mainOk ? mainPath.c_str() : v2Path.c_str());
        return 1;
    }
    std::printf("wrote %s\nwrote %s\n", mainPath.c_str(), v2Path.c_str());
    return 0;
}

}  // namespace

// Checks the whole command line and the folder before touching the save code, so a usage error or
// a bad path never leads to a read or write of the save files.
int main(int argc, char** argv) {
    const std::string command = argc >= 2 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command.empty()) return badUsage("a command is needed: dump or new");
    if (command != "dump" && command != "new") return badUsage("unknown command '" + command + "'");
    std::string folder;
    bool force = false;
    for (int i = 2; i < argc; ++i) {
        // The flag is recognised for new alone; with dump it falls through to the next branch and
        // is reported as an unknown option.
        if (std::strcmp(argv[i], "--force") == 0 && command == "new") {
            force = true;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return badUsage("unknown option '" + std::string(argv[i]) + "'");
        } else if (folder.empty()) {
            // A lone "-" also arrives here and is taken as a folder name, because the option test
            // needs a second character.
            folder = argv[i];
        } else {
            return badUsage("one folder only: '" + folder + "', then '" + argv[i] + "'");
        }
    }
    if (folder.empty()) return badUsage(command + " needs a folder");
    if (!isFolder(folder)) {
        std::fprintf(stderr, "zoppel-save: %s is not a folder\n", folder.c_str());
        return 1;
    }
    // Log lines of the save code go to standard error only when they report a fault.
    engine::setLogSink([](const std::string& line) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("write error!", 0) == 0 || line.rfind("read error!", 0) == 0) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    });
    // Neither command receives the folder as a parameter; it reaches them through this shared
    // setting, which must be in place before either one runs.
    engine::Files::instance().setWritablePath(folder);
    return command == "dump" ? dump() : writeNew(force);
}
