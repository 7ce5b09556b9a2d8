#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Reads an environment variable: null when it is not set. Tests give their own.
using Environment = std::function<const char*(const char* name)>;
/// The process's environment.
Environment systemEnvironment();

/// The lasting per-user folder of a desktop program, with a trailing '/':
/// "$XDG_DATA_HOME/<program>/" when XDG_DATA_HOME is an absolute path, else
/// "$HOME/.local/share/<program>/" when HOME is one; empty when neither is.
std::string userDataFolder(const std::string& program, const Environment& env);

/// The temporary folder, with a trailing '/': "$TMPDIR/", else "/tmp/" (the
/// engine's default writable folder).
std::string temporaryFolder(const Environment& env);

/// Makes `folder` and its missing parents, each new one open to the user
/// alone. True when `folder` is a folder afterwards; else false, with `why`
/// naming the part that could not be made and the reason.
bool makeFolder(const std::string& folder, std::string& why);

/// What `copyFilesOnce` did.
struct FilesCopied {
    enum class Outcome {
        NothingToCopy,  ///< `from` holds none of the files (or none it may adopt)
        AlreadyThere,   ///< `to` holds at least one of them: nothing copied
        Copied,         ///< `names` copied
        Finished,       ///< a copy an earlier start left half-done was finished: `names` put in place
        Busy,           ///< another program holds `to`'s lock: nothing done
        Failed,         ///< nothing copied (see `why`)
    };
    Outcome outcome = Outcome::NothingToCopy;
    std::vector<std::string> names;  ///< the files copied, in the order asked
    std::string why;                 ///< with Failed: the file and the reason
    std::string left;                ///< files of `from` not adopted, each with the reason; or empty
};

/// The steps of a copy, in their order on disk.
enum class CopyStep {
    CopyWritten,  ///< one copy written whole and synced beside its place
    Marked,       ///< the mark that every copy is whole is made
    Placed,       ///< one copy renamed into its place
    Unmarked,     ///< the mark is removed: the copy is done
};

struct CopyOptions {
    /// A lock file in `to` that the programs using the folder share, taken
    /// without waiting while the files are copied; empty: none.
    std::string lockFile;
    /// Told of each step done; answering false stops the copy dead there, as
    /// a crash would (tests). Empty: go on.
    std::function<bool(CopyStep step, const std::string& name)> goOn;
};

/// Files marked as copying: made once every copy is whole, removed once all
/// are in place, so that a later start knows a half-done copy may be finished.
constexpr const char* COPY_MARK_FILE = "saves.copying";

/// Copies those of the files `names` that the folder `from` holds into the
/// folder `to`, byte for byte, when `to` holds none of them; never replaces a
/// file in `to` and never changes `from`. Only regular files of this user that
/// are not links are adopted (the others are named in `left`).
///
/// All or nothing, even across a crash: every copy is written and synced
/// beside its place, then the mark `COPY_MARK_FILE` is made, the copies are
/// renamed into place and the mark is removed. A call that finds the mark
/// finishes the renames; one that finds copies without it removes them and
/// copies anew.
FilesCopied copyFilesOnce(const std::string& from, const std::string& to,
                          const std::vector<std::string>& names, const CopyOptions& options = {});

/// Where a desktop game keeps its writable files.
struct DataFolderRequest {
    std::string program;                  ///< names the folder in the user's data folder
    std::string chosen;                   ///< a folder chosen on the command line, or empty
    std::vector<std::string> savedFiles;  ///< files carried over from the temporary folder
    std::string lockFile;                 ///< the lock file the games on a folder share, or empty
};

/// The desktop game's writable folder, with a trailing '/'. A chosen folder is
/// used as it is, made when missing; empty (with a log line) when it cannot
/// be. Otherwise the user's data folder, made when missing and open to the
/// user alone; when it cannot be, the temporary folder stands in, said in one
/// log line. The first time the user's data folder holds none of `savedFiles`
/// and the temporary folder holds some, they are copied over (`copyFilesOnce`
/// under `lockFile`, one log line); when that copy fails the temporary folder
/// stands in for this run, so the progress it holds is still the one played.
std::string openDataFolder(const DataFolderRequest& request, const Environment& env);

}  // namespace engine
