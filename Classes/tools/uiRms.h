#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

/// The two save files of the player data.
///
/// Main file "engine_ui_rms_db" (3697 bytes) and second file
/// "engine_ui_rms_v2_db" (16000 bytes) in the writable folder: values one
/// after the other with no header and no padding, ints as four bytes
/// least significant first, bools as one byte. A file shorter than its format
/// reads as 0 past its end; a longer one has its tail ignored. Writing replaces
/// a whole file, and a failed write keeps the previous file.
///
/// A file that is there but cannot be read (refused, an I/O error, not a
/// regular file) is never replaced in that session: the game plays on fresh
/// values and every later write of that file is refused, so the progress it
/// holds is still there once the fault is gone.
///
/// A write that fails is owed: every later write of either file, and
/// `writePending` at exit, writes the owed file again until it succeeds.
/// A game that finds the folder locked by another game (`RecordStore::claimFolder`)
/// reads the files but writes none, so the other game's progress is kept.
class uiRms {
public:
    /// What the last read of a file found.
    enum class FileState {
        NotRead,     ///< not read in this session
        Read,        ///< read; later writes replace it
        Missing,     ///< no file (a first start); later writes create it
        Unreadable,  ///< there but unreadable; later writes are refused
    };

    static constexpr const char* RMS_NAME = "engine_ui_rms";
    static constexpr const char* RMS_V2_NAME = "engine_ui_rms_v2";
    static constexpr int RMS_SIZE = 3697;
    static constexpr int RMS_V2_SIZE = 16000;

    /// One value of a save file, in file order.
    struct Value {
        enum Type { INT, BOOL, ATOMIC_INT, RESERVED_INT };
        const char* field;  ///< the `uiData` member it belongs to ("reserved" for the spare ints)
        int index;          ///< entry of an array member, -1 for a single value
        Type type;
        void* target;  ///< int*, bool* or std::atomic<int32_t>*; null for reserved ints
    };

    /// The main file's values in file order (the lock and rate tables interleaved).
    static const std::vector<Value>& mainFileLayout();
    /// The second file's values in file order, the 1000 reserved ints included.
    static const std::vector<Value>& version2FileLayout();
    /// Bytes a layout takes in its file.
    static int layoutSize(const std::vector<Value>& layout);

    /// Reads the main file into the player data; false (and "file isNULL"
    /// logged) when there is no file, which leaves every value as it was.
    static bool readRMS();
    /// Reads the second file the same way.
    static bool readVersion2RMS();
    /// Writes the whole main file from the player data; false when the file
    /// could not be replaced (logged), in which case the old file stays.
    static bool writeRMS();
    /// Writes the whole second file the same way.
    static bool writeVersion2RMS();
    /// Writes again each file whose last write failed; true when none is owed
    /// afterwards (the game's exit).
    static bool writePending();
    /// True when the last write of the main / the second file failed and no
    /// later one succeeded.
    static bool mainFilePending();
    static bool version2FilePending();
    /// True when this game may write the save files (the folder is not another
    /// game's); asks the folder once and says so in one line when it may not.
    static bool maySave();

    /// What the last read of the main / the second file found.
    static FileState mainFileState();
    static FileState version2FileState();
    /// "not read", "read", "missing" or "unreadable".
    static const char* stateName(FileState state);
    /// Forgets what earlier reads found (a new session in the same process).
    static void resetFileStates();

private:
    static bool readFile(const char* name, const std::vector<Value>& layout);
    static bool writeFile(const char* name, const std::vector<Value>& layout);
    static bool writeOnce(const char* name, const std::vector<Value>& layout);
};
