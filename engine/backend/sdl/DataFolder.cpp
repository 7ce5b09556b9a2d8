#include "engine/backend/sdl/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

/// Suffix of a copy written beside its place (the save files' own writes use ".tmp").
constexpr const char* kCopySuffix = ".copying";

// An empty path stays empty, so that "no folder" never turns into "/", the root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// Null, for a variable that is not set, and "" both count as not absolute.
bool isAbsolute(const char* path) {
    return path && path[0] == '/';
}

// stat follows links, so a link to a folder counts as a folder; any error of stat reads as "no
// folder".
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// Something (a file, a folder, a dangling link) is at `path`.
bool somethingAt(const std::string& path) {
    // lstat looks at the link itself. With stat a dangling link would seem to be a free place, and
    // the rename in copyFilesOnce would replace it.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string errorText(int code) {
    return code ? std::strerror(code) : std::string("no error code");
}

/// Writes `bytes` to a new file at `path` (user only, never through a link) and syncs it.
bool writeWhole(const std::string& path, const std::string& bytes, std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = path + ": cannot create: " + errorText(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = path + ": cannot write: " + errorText(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        why = path + ": cannot write: " + errorText(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        why = path + ": cannot write: " + errorText(errno);
        return false;
    }
    return true;
}

/// The longest file adopted from the temporary folder: far over any save file,
/// far under what would strain the memory.
constexpr off_t kLongestAdopted = 1024 * 1024;

/// Reads a file to adopt: a regular file of this user, not a link; nothing
/// (with `why`, or an empty `why` when there is no file) otherwise.
std::optional<std::string> readOwnFile(const std::string& path, std::string& why) {
    why.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code != ENOENT) why = code == ELOOP ? "a link" : "cannot be read: " + errorText(code);
        return std::nullopt;
    }
    // Looked at through the open file, so that what is read is what was looked at.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = "cannot be read: " + errorText(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
    } else if (info.st_uid != ::geteuid()) {
        why = "another user's";
    } else if (info.st_size > kLongestAdopted) {
        why = "longer than any save";
    }
    std::string bytes;
    char buffer[16384];
    while (why.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = "cannot be read: " + errorText(errno);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > static_cast<size_t>(kLongestAdopted)) why = "longer than any save";
    }
    ::close(fd);
    if (!why.empty()) return std::nullopt;
    return bytes;
}

/// Holds a folder's lock file while it lives, when it could be taken.
class FolderLock {
public:
    /// Takes the lock at `path` without waiting; `busy()` when another holds it.
    /// A lock file that cannot be made or locked is gone without.
    explicit FolderLock(const std::string& path) {
        if (path.empty()) return;
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd_ < 0) return;
        int locked;
        do {
            locked = ::flock(fd_, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        busy_ = locked != 0 && errno == EWOULDBLOCK;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

// A rename is a change to the folder, so the folder is synced as well to make it last. A failure
// is passed over: the files are in place by then.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Joins names for a log line: a, b and c become "a, b and c", the last one being joined by " and
// ". One name stands alone, and an empty list gives an empty text.
std::string namesText(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

/// Makes the user's own folder `folder` open to the user alone when it is more
/// open (made so by an earlier build, or by hand): it holds the saves.
void closeToOthers(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return;
    if ((info.st_mode & 077) == 0) return;
    (void)::chmod(folder.c_str(), info.st_mode & 0700);
}

/// The chosen folder, made absolute from the current folder and made when
/// missing; nothing (logged) when it cannot be.
std::optional<std::string> chosenFolder(const std::string& chosen) {
    std::error_code ec;
    // The path is tidied as text only: from /home/u, "x/../saves" becomes "/home/u/saves" without
    // a look at the disk. If the current folder cannot be told, the text is used as it was given.
    const std::filesystem::path path = std::filesystem::absolute(chosen, ec).lexically_normal();
    const std::string folder = withSlash(ec ? chosen : path.string());
    std::string why;
    if (!makeFolder(folder, why)) {
        log("saves: --data: cannot make the folder %s (%s)", folder.c_str(), why.c_str());
        return std::nullopt;
    }
    logVerbose("saves: in %s (chosen)", folder.c_str());
    return folder;
}

}  // namespace

Environment systemEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string userDataFolder(const std::string& program, const Environment& env) {
    // The XDG rule: a relative XDG_DATA_HOME is ignored.
    const char* data = env("XDG_DATA_HOME");
    // With "/data" and the program "game" this gives "/data/game/".
    if (isAbsolute(data)) return withSlash(data) + program + "/";
    const char* home = env("HOME");
    if (isAbsolute(home)) return withSlash(home) + ".local/share/" + program + "/";
    return {};
}

// A TMPDIR that is set but empty counts as not set.
std::string temporaryFolder(const Environment& env) {
    const char* tmp = env("TMPDIR");
    return withSlash(tmp && *tmp ? tmp : "/tmp");
}

bool makeFolder(const std::string& folder, std::string& why) {
    if (folder.empty()) {
        why = "no folder named";
        return false;
    }
    // Each part in turn, so that a failure names the part that could not be made.
    size_t end = folder.front() == '/' ? 1 : 0;
    // For "/a/b/" the search starts after the root slash and the parts are "/a", "/a/b" and at
    // last "/a/b/", which exists by then. A relative "a/b" starts at 0 and gives "a" and "a/b".
    while (end <= folder.size()) {
        end = folder.find('/', end);
        if (end == std::string::npos) end = folder.size();
        const std::string part = folder.substr(0, end);
        ++end;
        // Parts that exist are passed over before mkdir is tried, since mkdir inside a parent the
        // user may not write to can fail with an error other than EEXIST.
        if (part.empty() || part == "/" || isFolder(part)) continue;
        if (::mkdir(part.c_str(), 0700) == 0) continue;
        const int code = errno;
        if (code == EEXIST && isFolder(part)) continue;  // made meanwhile
        why = part + ": " + (code == EEXIST ? std::string("not a folder") : errorText(code));
        return false;
    }
    return true;
}

namespace {

/// One call of `copyFilesOnce`: the steps on disk, each told to the options' watcher.
class Copy {
public:
    Copy(const std::string& from, const std::string& to, const std::vector<std::string>& names,
         const CopyOptions& options)
        : source_(withSlash(from)), target_(withSlash(to)), names_(names), options_(options) {}

    FilesCopied run() {
        const FolderLock lock(options_.lockFile.empty() ? std::string() : target_ + options_.lockFile);
        if (lock.busy()) return outcome(FilesCopied::Outcome::Busy);
        // With the mark there, every one of the files in `to` came from the copy
        // it vouches for: the game plays from `to` only once a copy is done.
        const bool marked = somethingAt(mark());
        if (!marked) {
            // Copies without the mark were left by a copy stopped before all were whole.
            for (const auto& name : names_) ::unlink(copyOf(name).c_str());
            for (const auto& name : names_) {
                if (somethingAt(target_ + name)) return outcome(FilesCopied::Outcome::AlreadyThere);
            }
        }
        std::vector<std::pair<std::string, std::string>> files = readSources();
        if (files.empty()) {
            // A half-done copy whose source is gone (the temporary folder emptied):
            // the copies left are whole.
            return marked ? place(waitingCopies(), FilesCopied::Outcome::Finished)
                          : outcome(FilesCopied::Outcome::NothingToCopy);
        }
        // Copied anew from the source, which is never older than the copies.
        for (const auto& name : names_) ::unlink(copyOf(name).c_str());
        std::vector<std::string> written;
        for (const auto& [name, bytes] : files) {
            if (!writeWhole(copyOf(name), bytes, result_.why)) return undo(written, marked);
            written.push_back(name);
            if (!goOn(CopyStep::CopyWritten, name)) return result_;
        }
        if (marked) {
            // Files of the earlier copy that the source no longer holds.
            for (const auto& name : names_) {
                if (std::find(written.begin(), written.end(), name) == written.end())
                    ::unlink((target_ + name).c_str());
            }
            return place(written, FilesCopied::Outcome::Finished);
        }
        // The copies' names are on the disk before the mark that vouches for them.
        syncFolder(target_);
        if (!writeWhole(mark(), {}, result_.why)) return undo(written, marked);
        syncFolder(target_);
        if (!goOn(CopyStep::Marked)) return result_;
        return place(written, FilesCopied::Outcome::Copied);
    }

private:
    std::string mark() const { return target_ + COPY_MARK_FILE; }
    std::string copyOf(const std::string& name) const { return target_ + name + kCopySuffix; }

    FilesCopied& outcome(FilesCopied::Outcome outcome) {
        result_.outcome = outcome;
        return result_;
    }
    /// False when the watcher stops the copy after `step`.
    bool goOn(CopyStep step, const std::string& name = {}) const {
        return !options_.goOn || options_.goOn(step, name);
    }

    /// The files of `from` that may be adopted, with their bytes; the others in `left`.
    std::vector<std::pair<std::string, std::string>> readSources() {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& name : names_) {
            std::string why;
            std::optional<std::string> bytes = readOwnFile(source_ + name, why);
            if (bytes) {
                files.emplace_back(name, std::move(*bytes));
            } else if (!why.empty()) {
                result_.left += (result_.left.empty() ? "" : "; ") + source_ + name + ": " + why;
            }
        }
        return files;
    }

    std::vector<std::string> waitingCopies() const {
        std::vector<std::string> waiting;
        for (const auto& name : names_) {
            if (somethingAt(copyOf(name))) waiting.push_back(name);
        }
        return waiting;
    }

    /// Renames the copies of `names` into place (over a file of the earlier
    /// copy when finishing one), then removes the mark.
    FilesCopied place(const std::vector<std::string>& names, FilesCopied::Outcome done) {
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string place = target_ + names[i];
            if (done == FilesCopied::Outcome::Copied && somethingAt(place)) {
                // A game that could not lock the folder saved meanwhile: its file is
                // newer than the copy, and the copies left are withdrawn.
                ::unlink(mark().c_str());
                for (size_t j = i; j < names.size(); ++j) ::unlink(copyOf(names[j]).c_str());
                result_.why = place + ": made while the copies were written";
                return outcome(FilesCopied::Outcome::Failed);
            }
            if (::rename(copyOf(names[i]).c_str(), place.c_str()) != 0) {
                // The mark stays: the next start copies anew.
                result_.why = place + ": cannot put in place: " + errorText(errno);
                return outcome(FilesCopied::Outcome::Failed);
            }
            result_.names.push_back(names[i]);
            if (!goOn(CopyStep::Placed, names[i])) return result_;
        }
        syncFolder(target_);
        ::unlink(mark().c_str());
        syncFolder(target_);
        if (!goOn(CopyStep::Unmarked)) return result_;
        return outcome(done);
    }

    /// A copy that fails before its mark is made leaves `to` as it was; one
    /// that fails while finishing leaves the mark for the next start.
    FilesCopied undo(const std::vector<std::string>& written, bool marked) {
        if (!marked) {
            ::unlink(mark().c_str());
            for (const auto& name : written) ::unlink(copyOf(name).c_str());
        }
        return outcome(FilesCopied::Outcome::Failed);
    }

    const std::string source_;
    const std::string target_;
    const std::vector<std::string>& names_;
    const CopyOptions& options_;
    FilesCopied result_;
};

}  // namespace

FilesCopied copyFilesOnce(const std::string& from, const std::string& to,
                          const std::vector<std::string>& names, const CopyOptions& options) {
    return Copy(from, to, names, options).run();
}

std::string openDataFolder(const DataFolderRequest& request, const Environment& env) {
    if (!request.chosen.empty()) return chosenFolder(request.chosen).value_or(std::string());
    const std::string temporary = temporaryFolder(env);
    const std::string lasting = userDataFolder(request.program, env);
    if (lasting.empty()) {
        log("saves: neither XDG_DATA_HOME nor HOME names a folder: the progress is kept in the temporary "
            "folder "
            "%s this time, which may be emptied on a restart",
            temporary.c_str());
        return temporary;
    }
    std::string why;
    if (!makeFolder(lasting, why)) {
        log("saves: cannot make the folder %s (%s): the progress is kept in the temporary folder %s this "
            "time, "
            "which may be emptied on a restart",
            lasting.c_str(), why.c_str(), temporary.c_str());
        return temporary;
    }
    closeToOthers(lasting);
    const FilesCopied copied =
        copyFilesOnce(temporary, lasting, request.savedFiles, CopyOptions{request.lockFile, {}});
    const std::string left = copied.left.empty() ? "" : " (left there: " + copied.left + ")";
    switch (copied.outcome) {
        case FilesCopied::Outcome::Copied:
            log("saves: copied %s from the temporary folder %s to %s, where the progress is kept from now on "
                "(the old files are left as they were)%s",
                namesText(copied.names).c_str(), temporary.c_str(), lasting.c_str(), left.c_str());
            break;
        case FilesCopied::Outcome::Finished:
            log("saves: finished copying the progress from the temporary folder %s to %s, which an earlier "
                "start left half-done%s",
                temporary.c_str(), lasting.c_str(), left.c_str());
            break;
        case FilesCopied::Outcome::Failed:
            log("saves: cannot copy the progress from the temporary folder %s to %s (%s): it is kept in %s "
                "this time",
                temporary.c_str(), lasting.c_str(), copied.why.c_str(), temporary.c_str());
            return temporary;
        case FilesCopied::Outcome::NothingToCopy:
            if (!copied.left.empty())
                log("saves: nothing copied from the temporary folder %s: %s", temporary.c_str(),
                    copied.left.c_str());
            break;
        case FilesCopied::Outcome::Busy:
            logVerbose("saves: another game holds %s%s: nothing copied", lasting.c_str(),
                       request.lockFile.c_str());
            break;
        case FilesCopied::Outcome::AlreadyThere:
            break;
    }
    logVerbose("saves: in %s", lasting.c_str());
    return lasting;
}

}  // namespace engine
