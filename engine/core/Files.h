#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Resource lookup through ordered search paths, plus the writable folder
/// where the game keeps its save files. One shared instance per process.
class Files {
public:
    /// The shared instance.
    static Files& instance();

    /// Folder that relative search paths are resolved against (the asset root:
    /// the folder holding "res/"). Defaults to the current directory.
    void setAssetRoot(const std::string& root);
    const std::string& assetRoot() const { return assetRoot_; }

    /// Appends a search path; a relative path is taken relative to the asset root.
    void addSearchPath(const std::string& path);
    /// Puts a search path in front of all others (used for test resources).
    void addSearchPathFront(const std::string& path);
    /// Removes every search path.
    void clearSearchPaths();
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    /// Full path of a relative name: the first search path that holds it, then the
    /// asset root itself. An absolute name that exists is returned as it is.
    /// Returns an empty string when the file is found nowhere. Names found are
    /// remembered until the search paths or the asset root change (resources do
    /// not move while the game runs); names not found are looked up again.
    std::string fullPath(const std::string& name) const;
    /// True when `fullPath(name)` finds the file.
    bool exists(const std::string& name) const;
    /// The whole content of a file found through `fullPath`; nothing when missing
    /// or unreadable (a log line names the file).
    std::optional<std::string> readText(const std::string& name) const;
    /// Bytes a resource file may have at most (levels and layouts are far smaller).
    static constexpr size_t MAX_FILE_BYTES = 16 * 1024 * 1024;
    /// Reads an exact path (no search); nothing when it cannot be opened, is not
    /// a regular file (a FIFO, a device, a folder) or is longer than `maxBytes`.
    /// `why`, when given, then says which.
    static std::optional<std::string> readPath(const std::string& path, std::string* why = nullptr,
                                               size_t maxBytes = MAX_FILE_BYTES);

    /// Whether parsed resource files (layouts, particle files) are checked for
    /// changes on disk each time they are asked for, and read again when they
    /// changed. Off by default: resources do not change while the game runs, and
    /// the check costs a file-system call per load. Tools that edit resources live
    /// (and their tests) switch it on.
    void setReloadChangedFiles(bool on) { reloadChanged_ = on; }
    bool reloadChangedFiles() const { return reloadChanged_; }

    /// The writable folder with a trailing '/'; set by the application (or a test).
    void setWritablePath(const std::string& path);
    const std::string& writablePath() const { return writablePath_; }

private:
    Files();
    std::string resolveDir(const std::string& path) const;
    void forgetResolved();
    std::string locate(const std::string& name) const;

    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    bool reloadChanged_ = false;
    mutable std::mutex resolvedMutex_;
    mutable std::unordered_map<std::string, std::string> resolved_;
};

}  // namespace engine
