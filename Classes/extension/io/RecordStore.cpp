/*
 * Reads and replaces small save files through a swappable table of POSIX-like calls. Reading takes
 * the whole file into memory at opening and closes the descriptor at once, so later reads only
 * move a position in `data_`. Writing creates a temporary file at opening, gathers bytes in
 * memory, and touches the disk again only in `close()`, which writes, flushes, closes and renames
 * in that order. A write store destroyed before `close()` removes its temporary file. Separately,
 * `claimFolder` takes a lock per folder and, once it holds it, sweeps up temporaries left by ended
 * games.
 */
#include "extension/io/RecordStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

// Builds a fresh table on each call, so it can fill the gaps of a partly replaced table without
// touching the one in force. The lambdas leave errno for the caller to read after a failure.
RecordFileOps makeSystemOps() {
    RecordFileOps ops;
    ops.open = [](const std::string& path, bool forWriting) {
        // Non-blocking so that a FIFO in the file's place cannot hold the game up;
        // regular files ignore the flag.
        const int flags =
            (forWriting ? (O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW) : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
        int fd;
        // A signal can interrupt the open before it has done anything, so EINTR is simply tried
        // again; other errors go back to the caller.
        do {
            fd = ::open(path.c_str(), flags, 0600);
        } while (fd < 0 && errno == EINTR);
        return fd;
    };
    ops.isRegular = [](int fd) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    };
    ops.read = [](int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); };
    ops.write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); };
    ops.fsync = [](int fd) { return ::fsync(fd); };
    ops.close = [](int fd) { return ::close(fd); };
    ops.rename = [](const std::string& from, const std::string& to) {
        return ::rename(from.c_str(), to.c_str());
    };
    ops.unlink = [](const std::string& path) { return ::unlink(path.c_str()); };
    ops.syncFolder = [](const std::string& folder) {
        // `folderOf` gives an empty string for a path without a slash, which means the current
        // folder. A read-only descriptor is enough to flush a folder, and folders cannot be opened
        // for writing.
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
        const int result = ::fsync(fd);
        ::close(fd);
        return result;
    };
    ops.lockFile = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd < 0) return -1;
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            // Closing may overwrite errno, and `claimFolder` needs the code of the failed lock to
            // tell `Taken` from `Unlocked`.
            const int code = errno;
            ::close(fd);
            errno = code;
            return -1;
        }
        return fd;
    };
    return ops;
}

// One table for the whole process, made on first use. Methods fetch it anew on each call, so a
// swap through `setFileOps` also changes the later steps of stores that are already open.
RecordFileOps& currentOps() {
    static RecordFileOps ops = makeSystemOps();
    return ops;
}

// Keeps the trailing slash: "saves/a_db" gives "saves/", and "a_db" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string errorText() {
    return errno ? std::strerror(errno) : std::string("no error code");
}

/// Marks the name of a temporary file: "<store file>" + this + six letters.
constexpr const char* kTemporaryMark = ".tmp-";
// `isLeftTemporary` checks for exactly this length, so after a change it no longer recognises
// leftovers named with the old one.
constexpr size_t kTemporaryLetters = 6;

/// Six letters no other writer is likely to pick; `open`'s exclusive create
/// settles the rare clash.
std::string temporaryLetters() {
    // Seeded once per process. Process id and clock are mixed in so that two games differ even
    // where `random_device` repeats its values.
    static std::mt19937_64 random([] {
        std::random_device device;
        return (uint64_t(device()) << 32) ^ device() ^ uint64_t(::getpid()) ^
               uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }());
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string letters;
    for (size_t i = 0; i < kTemporaryLetters; ++i) letters += kLetters[random() % (sizeof kLetters - 1)];
    return letters;
}

/// A temporary file of a store that a game ended mid-write left: "<name>_db.tmp-XXXXXX",
/// or "<name>_db.tmp" as earlier versions named it.
bool isLeftTemporary(const std::string& name) {
    const size_t mark = name.rfind("_db.tmp");
    if (mark == std::string::npos || mark == 0) return false;
    // Skips only the three characters of "_db". For "a_db.tmp-abc123" the mark is at 1 and the
    // rest is ".tmp-abc123", 11 characters: 5 for the mark and 6 letters. A mark at 0 would mean a
    // store without a name and is refused above.
    const std::string rest = name.substr(mark + 3);
    return rest == ".tmp" || (rest.size() == std::strlen(kTemporaryMark) + kTemporaryLetters &&
                              rest.compare(0, std::strlen(kTemporaryMark), kTemporaryMark) == 0);
}

// Paths are collected first and removed after the folder is closed, because deleting entries
// during `readdir` may disturb the listing. `lstat` does not follow links, so a link with a
// matching name is left alone.
void removeLeftTemporaries(const std::string& folder, const RecordFileOps& ops) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        const std::string path = folder + entry->d_name;
        if (isLeftTemporary(entry->d_name) && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            left.push_back(path);
    }
    ::closedir(dir);
    for (const std::string& path : left) ops.unlink(path);
}

struct Claim {
    FolderClaim state;
    std::string why;
};

}  // namespace

RecordStore::RecordStore(RMS_Operator mode, std::string path) : mode_(mode), path_(std::move(path)) {}

// Read stores are marked closed from the start and return here. For a write store this is the path
// of a save given up midway; the file under the real name has not been touched.
RecordStore::~RecordStore() {
    if (closed_ || mode_ != RMS_WRITE) return;
    const RecordFileOps& ops = currentOps();
    if (fd_ >= 0) ops.close(fd_);
    ops.unlink(tempPath_);
}

std::string RecordStore::recordFileName(const std::string& name) {
    char fileName[256];
    std::snprintf(fileName, sizeof fileName, "%s_db", name.c_str());
    return fileName;
}

std::string RecordStore::recordPath(const std::string& name) {
    return engine::Files::instance().writablePath() + recordFileName(name);
}

RecordFileOps RecordStore::systemFileOps() {
    return makeSystemOps();
}

RecordFileOps RecordStore::setFileOps(RecordFileOps ops) {
    // Gaps are filled before the swap, so the table in force has no empty entry and callers need
    // not test for one.
    const RecordFileOps system = makeSystemOps();
    if (!ops.open) ops.open = system.open;
    if (!ops.isRegular) ops.isRegular = system.isRegular;
    if (!ops.read) ops.read = system.read;
    if (!ops.write) ops.write = system.write;
    if (!ops.fsync) ops.fsync = system.fsync;
    if (!ops.close) ops.close = system.close;
    if (!ops.rename) ops.rename = system.rename;
    if (!ops.unlink) ops.unlink = system.unlink;
    if (!ops.syncFolder) ops.syncFolder = system.syncFolder;
    if (!ops.lockFile) ops.lockFile = system.lockFile;
    RecordFileOps previous = std::move(currentOps());
    currentOps() = std::move(ops);
    return previous;
}

std::unique_ptr<RecordStore> RecordStore::openRecordStore(const std::string& name, RMS_Operator mode) {
    if (mode == RMS_READ) {
        RecordReadResult result;
        std::string why;
        return openForReading(name, result, why);
    }
    std::unique_ptr<RecordStore> store(new RecordStore(mode, recordPath(name)));
    engine::logVerbose("record store path: %s", store->path_.c_str());
    // On failure `tempPath_` may name a file that belongs to another writer, as after 16 clashes
    // in a row. Marking the store closed keeps the destructor from unlinking it.
    if (!store->createTemporary()) {
        store->closed_ = true;  // nothing was created, nothing to remove
        return nullptr;
    }
    return store;
}

bool RecordStore::createTemporary() {
    const RecordFileOps& ops = currentOps();
    // A clash of names (EEXIST) is tried again under other letters.
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath_ = path_ + kTemporaryMark + temporaryLetters();
        errno = 0;
        fd_ = ops.open(tempPath_, true);
        if (fd_ >= 0) break;
        // Only a name clash is worth another try; a missing folder or a refused permission would
        // fail the same way under other letters.
        if (errno != EEXIST) return false;
    }
    if (fd_ < 0) return false;
    if (!ops.isRegular(fd_)) {
        ops.close(fd_);
        fd_ = -1;
        errno = EINVAL;
        return false;
    }
    return true;
}

FolderClaim RecordStore::claimFolder(std::string& why) {
    // Per folder, for the process's life: the descriptor holding a lock is never closed.
    static auto* claims = new std::map<std::string, Claim>();
    const std::string folder = engine::Files::instance().writablePath();
    const auto found = claims->find(folder);
    // The first answer stands for the process's life, even `Taken`: a lock freed later by the
    // other game is not noticed.
    if (found != claims->end()) {
        why = found->second.why;
        return found->second.state;
    }
    const RecordFileOps& ops = currentOps();
    const std::string lock = folder + LOCK_FILE;
    errno = 0;
    Claim claim{FolderClaim::Claimed, ""};
    // The descriptor is not kept, only tested; it stays open, and that is what holds the lock.
    if (ops.lockFile(lock) < 0) {
        claim.state = errno == EWOULDBLOCK ? FolderClaim::Taken : FolderClaim::Unlocked;
        claim.why =
            lock + ": " + (claim.state == FolderClaim::Taken ? "locked by another game" : errorText());
    } else {
        // Only the holder of the lock sweeps, since under `Taken` a matching file may be another
        // game's save in progress.
        removeLeftTemporaries(folder, ops);
    }
    (*claims)[folder] = claim;
    why = claim.why;
    return claim.state;
}

std::unique_ptr<RecordStore> RecordStore::openForReading(const std::string& name, RecordReadResult& result,
                                                         std::string& why) {
    std::unique_ptr<RecordStore> store(new RecordStore(RMS_READ, recordPath(name)));
    // Makes `close()` and the destructor do nothing for this store; the descriptor is a local and
    // is closed on each path below.
    store->closed_ = true;
    engine::logVerbose("record store path: %s", store->path_.c_str());
    const RecordFileOps& ops = currentOps();
    why.clear();

    errno = 0;
    const int fd = ops.open(store->path_, false);
    if (fd < 0) {
        result = errno == ENOENT ? RecordReadResult::Missing : RecordReadResult::Unreadable;
        why = "cannot open: " + errorText();
        return nullptr;
    }
    if (!ops.isRegular(fd)) {
        ops.close(fd);
        result = RecordReadResult::Unreadable;
        why = "not a regular file";
        return nullptr;
    }
    uint8_t chunk[4096];
    while (store->data_.size() < MAX_READ_BYTES) {
        errno = 0;
        // The last request is cut so that the total cannot pass the cap. A short read is no sign
        // of the end; only an answer of 0 is.
        const size_t want = std::min(sizeof chunk, MAX_READ_BYTES - store->data_.size());
        const ssize_t got = ops.read(fd, chunk, want);
        if (got > 0) {
            store->data_.insert(store->data_.end(), chunk, chunk + got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // The bytes read so far are dropped with the store, so a caller never takes a partly read
        // file for a complete one.
        if (got < 0) {
            why = "read error after " + std::to_string(store->data_.size()) + " bytes: " + errorText();
            ops.close(fd);
            result = RecordReadResult::Unreadable;
            return nullptr;
        }
        break;
    }
    ops.close(fd);
    result = RecordReadResult::Read;
    return store;
}

bool RecordStore::readBytes(void* out, size_t size) {
    if (mode_ != RMS_READ) return false;
    // A short request also uses up what is left, so after one failure later non-empty reads fail
    // too instead of picking up stray bytes out of step.
    if (remaining() < size) {
        readPos_ = data_.size();
        return false;
    }
    std::memcpy(out, data_.data() + readPos_, size);
    readPos_ += size;
    return true;
}

void RecordStore::writeBytes(const void* data, size_t size) {
    if (mode_ != RMS_WRITE || closed_) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    data_.insert(data_.end(), bytes, bytes + size);
}

bool RecordStore::close() {
    if (closed_) return true;
    // Set before any step, so that neither a second call nor the destructor repeats the clean-up
    // after a failure.
    closed_ = true;
    const RecordFileOps& ops = currentOps();

    // Logs first, because closing and unlinking may change the errno that `errorText` reports.
    const auto fail = [&](const char* step) {
        engine::log("write error! [%s] %s: %s; the previous file is kept", path_.c_str(), step,
                    errorText().c_str());
        if (fd_ >= 0) ops.close(fd_);
        fd_ = -1;
        ops.unlink(tempPath_);
        return false;
    };

    size_t done = 0;
    while (done < data_.size()) {
        errno = 0;
        // A write may take fewer bytes than asked. With 10 bytes and 4 taken, the next round
        // starts at byte 4 and asks for 6.
        const ssize_t put = ops.write(fd_, data_.data() + done, data_.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return fail("writing the temporary file failed");
        done += static_cast<size_t>(put);
    }
    errno = 0;
    // The data must reach the disk before the rename; otherwise a power cut could leave the real
    // name pointing at an empty or partial file.
    if (ops.fsync(fd_) != 0) return fail("flushing the temporary file failed");
    errno = 0;
    const int closed = ops.close(fd_);
    // Cleared before the result is tested, so that `fail` does not close the same number again,
    // which might by then belong to another file.
    fd_ = -1;
    if (closed != 0) return fail("closing the temporary file failed");
    errno = 0;
    if (ops.rename(tempPath_, path_) != 0) return fail("renaming the temporary file failed");
    // The new content is in place; making the rename itself durable is best effort.
    ops.syncFolder(folderOf(path_));
    return true;
}
