#include "engine/backend/sdl/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Files.h"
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

// Folders, pipes and devices are left out, while a link to a regular file passes, because stat
// follows it.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string errorText(int code) {
    return code ? std::strerror(code) : std::string("no error code");
}

/// Writes `bytes` to a new file at `path` (user only) and syncs it.
bool writeWhole(const std::string& path, const std::string& bytes, std::string& why) {
    // O_TRUNC empties a copy left by a run that was cut short, so old bytes never trail the new
    // ones. The mode 0600 counts only when the file is created here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = path + ": cannot create: " + errorText(errno);
        return false;
    }
    size_t done = 0;
    // write may take fewer bytes than it was given, so each round goes on from `done`. Empty
    // `bytes` skip the loop and leave an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal came before a byte was written: the same piece is tried again.
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno, so it is reported as a full disk. The text is made before
        // close, which may change errno.
        if (n <= 0) {
            why = path + ": cannot write: " + errorText(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The bytes must be on the disk before the caller renames the copy; otherwise a power cut
    // could leave the final name on a file without its contents.
    if (::fsync(fd) != 0) {
        why = path + ": cannot write: " + errorText(errno);
        ::close(fd);
        return false;
    }
    // Some file systems report a failed write only here, so a failing close counts as a failed
    // copy.
    if (::close(fd) != 0) {
        why = path + ": cannot write: " + errorText(errno);
        return false;
    }
    return true;
}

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

// Works in three steps: look at both folders, write each copy under its side name, then rename
// them all. Until the first rename no final name in `to` has been touched.
FilesCopied copyFilesOnce(const std::string& from, const std::string& to,
                          const std::vector<std::string>& names) {
    FilesCopied result;
    const std::string source = withSlash(from);
    const std::string target = withSlash(to);
    std::vector<std::string> present;
    for (const auto& name : names) {
        // One file found in the target ends the whole copy, so old and new saves are never mixed.
        // The target is asked before the source for each name, and a name the source lacks still
        // counts here.
        if (somethingAt(target + name)) {
            result.outcome = FilesCopied::Outcome::AlreadyThere;
            return result;
        }
        if (isRegularFile(source + name)) present.push_back(name);
    }
    if (present.empty()) return result;

    // Every copy whole beside its place first, then all of them put in place.
    std::vector<std::string> written;
    // Takes back what this call did. `written` covers the side copies, of which those already
    // renamed are simply not found; `placed` covers the final names. result.why must be set before
    // the call.
    const auto undo = [&](std::vector<std::string> placed) {
        for (const auto& name : written) ::unlink((target + name + kCopySuffix).c_str());
        for (const auto& name : placed) ::unlink((target + name).c_str());
        result.outcome = FilesCopied::Outcome::Failed;
        return result;
    };
    for (const auto& name : present) {
        std::string why;
        const std::optional<std::string> bytes = Files::readPath(source + name, &why);
        if (!bytes) {
            result.why = source + name + ": cannot read: " + why;
            return undo({});
        }
        // Listed before the write, so that undo also removes a copy that stopped half way.
        written.push_back(name);
        if (!writeWhole(target + name + kCopySuffix, *bytes, result.why)) return undo({});
    }
    // Holds only names this call renamed itself, so undo never removes a file that something else
    // put there.
    std::vector<std::string> placed;
    for (const auto& name : present) {
        // Looked at again just before: a save made meanwhile is never replaced.
        const std::string place = target + name;
        if (somethingAt(place)) {
            result.why = place + ": made while the copies were written";
            return undo(placed);
        }
        // Both names lie in one folder, so the rename is a single step: a reader finds either no
        // file or the whole one.
        if (::rename((place + kCopySuffix).c_str(), place.c_str()) != 0) {
            result.why = place + ": cannot put in place: " + errorText(errno);
            return undo(placed);
        }
        placed.push_back(name);
    }
    syncFolder(target);
    result.outcome = FilesCopied::Outcome::Copied;
    result.names = present;
    return result;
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
    // This runs at each start, but once the user's folder holds one of the files it answers
    // AlreadyThere.
    const FilesCopied copied = copyFilesOnce(temporary, lasting, request.savedFiles);
    switch (copied.outcome) {
        case FilesCopied::Outcome::Copied:
            log("saves: copied %s from the temporary folder %s to %s, where the progress is kept from now on "
                "(the old files are left as they were)",
                namesText(copied.names).c_str(), temporary.c_str(), lasting.c_str());
            break;
        case FilesCopied::Outcome::Failed:
            log("saves: cannot copy the progress from the temporary folder %s to %s (%s): it is kept in %s "
                "this time",
                temporary.c_str(), lasting.c_str(), copied.why.c_str(), temporary.c_str());
            // The failed copy was undone, so the next start finds the user's folder as it was
            // before and tries again.
            return temporary;
        case FilesCopied::Outcome::NothingToCopy:
        case FilesCopied::Outcome::AlreadyThere:
            break;
    }
    logVerbose("saves: in %s", lasting.c_str());
    return lasting;
}

}  // namespace engine
