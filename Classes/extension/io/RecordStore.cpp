/*
 * Holds a save file's content in memory between opening and closing. Reading loads the file once,
 * closes the descriptor and then serves values by moving readPos_ through data_. Writing creates
 * the temporary file at opening, gathers bytes in data_ and leaves the disk work to close(), whose
 * steps must run as write, flush, close, rename. The system calls go through one shared function
 * table, which a write store looks up at opening and again at closing, so setFileOps should not
 * swap it while a store is open.
 */
#include "extension/io/RecordStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

RecordFileOps makeSystemOps() {
    RecordFileOps ops;
    ops.open = [](const std::string& path, bool forWriting) {
        // Non-blocking so that a FIFO in the file's place cannot hold the game up;
        // regular files ignore the flag.
        const int flags =
            (forWriting ? (O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW) : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
        int fd;
        // A signal can interrupt open before it has done anything; that is no verdict on the file,
        // so the call is repeated.
        do {
            fd = ::open(path.c_str(), flags, 0644);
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
        // folderOf gives an empty string for a path without a slash, which means the current
        // folder.
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
        const int result = ::fsync(fd);
        ::close(fd);
        return result;
    };
    return ops;
}

RecordFileOps& currentOps() {
    // Built on first use, so a store opened during static initialisation still finds a filled
    // table.
    static RecordFileOps ops = makeSystemOps();
    return ops;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept: "a/b_db" gives "a/", and "b_db" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string errorText() {
    return errno ? std::strerror(errno) : std::string("no error code");
}

}  // namespace

RecordStore::RecordStore(RMS_Operator mode, std::string path)
    : mode_(mode), path_(std::move(path)), tempPath_(path_ + ".tmp") {}

RecordStore::~RecordStore() {
    // A closed write store has already renamed or removed its temporary file, and a read store
    // never had one. Only an abandoned write still needs cleaning up.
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
    const RecordFileOps system = makeSystemOps();
    // Gaps are filled before the table is installed, because calling an empty std::function throws
    // and the callers do not check.
    if (!ops.open) ops.open = system.open;
    if (!ops.isRegular) ops.isRegular = system.isRegular;
    if (!ops.read) ops.read = system.read;
    if (!ops.write) ops.write = system.write;
    if (!ops.fsync) ops.fsync = system.fsync;
    if (!ops.close) ops.close = system.close;
    if (!ops.rename) ops.rename = system.rename;
    if (!ops.unlink) ops.unlink = system.unlink;
    if (!ops.syncFolder) ops.syncFolder = system.syncFolder;
    RecordFileOps previous = std::move(currentOps());
    currentOps() = std::move(ops);
    return previous;
}

std::unique_ptr<RecordStore> RecordStore::openRecordStore(const std::string& name, RMS_Operator mode) {
    if (mode == RMS_READ) {
        RecordReadResult result;
        std::string why;
        // The reason is dropped here, so null covers both a missing and an unreadable file;
        // callers that must tell them apart use openForReading.
        return openForReading(name, result, why);
    }
    std::unique_ptr<RecordStore> store(new RecordStore(mode, recordPath(name)));
    engine::logVerbose("record store path: %s", store->path_.c_str());
    const RecordFileOps& ops = currentOps();
    store->fd_ = ops.open(store->tempPath_, true);
    // The check works on the open descriptor, not the path, so it concerns the very file that will
    // be written.
    if (store->fd_ >= 0 && !ops.isRegular(store->fd_)) {
        ops.close(store->fd_);
        store->fd_ = -1;
    }
    if (store->fd_ < 0) {
        store->closed_ = true;  // nothing was created, nothing to remove
        return nullptr;
    }
    return store;
}

std::unique_ptr<RecordStore> RecordStore::openForReading(const std::string& name, RecordReadResult& result,
                                                         std::string& why) {
    std::unique_ptr<RecordStore> store(new RecordStore(RMS_READ, recordPath(name)));
    // The descriptor is a local that is closed before this function returns, so close() and the
    // destructor have nothing to do for a read store.
    store->closed_ = true;
    engine::logVerbose("record store path: %s", store->path_.c_str());
    const RecordFileOps& ops = currentOps();
    why.clear();

    // Cleared so that a call failing without setting errno is reported as "no error code" and not
    // with an older error.
    errno = 0;
    const int fd = ops.open(store->path_, false);
    if (fd < 0) {
        // Only ENOENT counts as missing. A refused open, for example, is Unreadable, so the caller
        // can avoid taking an existing save for a first start.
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
        // The last request shrinks to fit the cap: with 65000 bytes held, 65536 - 65000 = 536 are
        // asked for.
        const size_t want = std::min(sizeof chunk, MAX_READ_BYTES - store->data_.size());
        const ssize_t got = ops.read(fd, chunk, want);
        if (got > 0) {
            store->data_.insert(store->data_.end(), chunk, chunk + got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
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
    if (remaining() < size) {
        // Using up the rest makes later non-empty reads fail too. With 3 bytes left, a failed
        // readInt is followed by a failed readBool, not by a bool taken from the middle of an int.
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
    // Set before any step can fail, so neither a second call nor the destructor repeats the work
    // or the cleanup.
    closed_ = true;
    const RecordFileOps& ops = currentOps();

    const auto fail = [&](const char* step) {
        // The message is built before the cleanup calls, which could overwrite errno.
        engine::log("write error! [%s] %s: %s; the previous file is kept", path_.c_str(), step,
                    errorText().c_str());
        if (fd_ >= 0) ops.close(fd_);
        fd_ = -1;
        ops.unlink(tempPath_);
        return false;
    };

    size_t done = 0;
    // A write may take only part of the data: if 4096 of 5000 bytes are taken, the next round asks
    // for 904. An answer of 0 counts as failure, since retrying it could loop forever.
    while (done < data_.size()) {
        errno = 0;
        const ssize_t put = ops.write(fd_, data_.data() + done, data_.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return fail("writing the temporary file failed");
        done += static_cast<size_t>(put);
    }
    errno = 0;
    // The data must reach the disk before the rename; otherwise a crash could leave the real name
    // pointing at incomplete content.
    if (ops.fsync(fd_) != 0) return fail("flushing the temporary file failed");
    errno = 0;
    const int closed = ops.close(fd_);
    // Forgotten even when close failed, so that fail() does not close the same number twice; it
    // may by then belong to another file.
    fd_ = -1;
    if (closed != 0) return fail("closing the temporary file failed");
    errno = 0;
    if (ops.rename(tempPath_, path_) != 0) return fail("renaming the temporary file failed");
    // The new content is in place; making the rename itself durable is best effort.
    ops.syncFolder(folderOf(path_));
    return true;
}
