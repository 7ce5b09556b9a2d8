#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// How a record store is opened: read its file, or replace it.
enum RMS_Operator { RMS_READ = 0, RMS_WRITE = 1 };

/// What opening a record store for reading found.
enum class RecordReadResult {
    Read,        ///< the file was read whole (up to the size cap)
    Missing,     ///< there is no file: a first start
    Unreadable,  ///< something is there but could not be read (refused, an I/O
                 ///< error, a folder or another file that is not a regular one)
};

/// Whether this game may write into the writable folder (see `claimFolder`).
enum class FolderClaim {
    Claimed,   ///< the folder's lock is this game's for its life
    Taken,     ///< another game holds the lock: this one must not save
    Unlocked,  ///< the lock file cannot be made or locked (a read-only folder, a
               ///< file system without locks): saves go ahead as without a lock
};

/// The file-system calls a record store makes, in the shape of the POSIX calls
/// they stand for (answers of -1 are failures, with errno set where it helps).
/// Tests replace single entries to make a step fail.
struct RecordFileOps {
    /// Opens for reading (`forWriting` false) or creates a new file for writing,
    /// for the user alone, failing (EEXIST) when something is already there;
    /// never follows a link in the last part of the path. Answers a descriptor,
    /// or -1. Never waits for a writer (a FIFO fails or opens at once).
    std::function<int(const std::string& path, bool forWriting)> open;
    /// True when the descriptor is a regular file (not a FIFO, device or folder).
    std::function<bool(int fd)> isRegular;
    /// Answers the bytes read (0 at the end), or -1.
    std::function<ssize_t(int fd, void* buffer, size_t size)> read;
    /// Answers the bytes written (possibly fewer than asked), or -1.
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    /// Forces the file's data to the disk; 0 or -1.
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    /// Replaces `to` by `from` in one step; 0 or -1.
    std::function<int(const std::string& from, const std::string& to)> rename;
    std::function<int(const std::string& path)> unlink;
    /// Forces a folder's entries (the rename) to the disk; 0 or -1.
    std::function<int(const std::string& folder)> syncFolder;
    /// Opens (making it when missing) the lock file at `path` and takes its
    /// advisory lock without waiting; answers the descriptor, which holds the
    /// lock while it is open, or -1 (EWOULDBLOCK: another holds it).
    std::function<int(const std::string& path)> lockFile;
};

/// A named record store: the file "<name>_db" in the engine's writable folder.
///
/// Read mode reads the whole file when it is opened; values are then taken from
/// the front. Write mode collects the new content in memory and `close()` puts
/// it in place without ever leaving a half-written file under the real name:
/// the bytes go to "<file>.tmp" in the same folder, are flushed to the disk, and
/// the temporary file is renamed over the old one. Any failure leaves the old
/// file as it was.
///
/// Only regular files are read, and at most `MAX_READ_BYTES` of them: the save
/// files have small fixed sizes and a longer file's tail is ignored anyway.
class RecordStore {
public:
    /// Bytes read at most from a store's file; the rest is ignored.
    static constexpr size_t MAX_READ_BYTES = 64 * 1024;

    /// Opens the store `name` (the path is logged). Read mode: the file's whole
    /// content, or null when the file is missing or cannot be read. Write mode:
    /// a new temporary file, or null when it cannot be created.
    static std::unique_ptr<RecordStore> openRecordStore(const std::string& name, RMS_Operator mode);
    /// Opens the store `name` for reading and tells a missing file apart from
    /// one that is there but cannot be read; `why` then says what went wrong.
    /// Answers the store only for `RecordReadResult::Read`.
    static std::unique_ptr<RecordStore> openForReading(const std::string& name, RecordReadResult& result,
                                                       std::string& why);
    /// The file name of a store: name + "_db".
    static std::string recordFileName(const std::string& name);
    /// The file of a store: writable folder + `recordFileName(name)`.
    static std::string recordPath(const std::string& name);

    /// The lock file of a folder's stores.
    static constexpr const char* LOCK_FILE = "saves.lock";
    /// Takes the lock of the writable folder for this process, once per
    /// folder: later calls answer what the first found. On `Claimed`, the
    /// temporary files that games ended mid-write left behind are removed.
    /// `why` says what went wrong for `Taken` and `Unlocked`.
    static FolderClaim claimFolder(std::string& why);

    /// Installs other file-system calls; entries left empty use the system's.
    /// Returns the calls in force before.
    static RecordFileOps setFileOps(RecordFileOps ops);
    /// The system's calls.
    static RecordFileOps systemFileOps();

    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    /// A write store that was not closed is dropped: its temporary file is
    /// removed and the old file stays.
    ~RecordStore();

    RMS_Operator mode() const { return mode_; }
    const std::string& path() const { return path_; }
    /// Write mode: the temporary file the new content goes to first.
    const std::string& temporaryPath() const { return tempPath_; }

    /// Read mode: size of the file in bytes.
    size_t size() const { return data_.size(); }
    /// Read mode: bytes not yet taken.
    size_t remaining() const { return data_.size() - readPos_; }
    /// Read mode: takes the next `size` bytes into `out`. When fewer remain it
    /// takes those, leaves `out` untouched and answers false.
    bool readBytes(void* out, size_t size);

    /// Write mode: appends bytes to the new content.
    void writeBytes(const void* data, size_t size);
    /// Write mode: bytes collected so far.
    size_t written() const { return data_.size(); }

    /// Write mode: writes the collected bytes to the temporary file, forces
    /// them to the disk and renames the file over the old one. Answers true on
    /// success; on failure logs one line beginning "write error!", removes the
    /// temporary file and answers false. Read mode: answers true. Closing twice
    /// does nothing more.
    bool close();

private:
    RecordStore(RMS_Operator mode, std::string path);
    /// Write mode: creates a temporary file of a new name beside `path_`.
    bool createTemporary();

    RMS_Operator mode_;
    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    bool closed_ = false;
    std::vector<uint8_t> data_;
    size_t readPos_ = 0;
};
