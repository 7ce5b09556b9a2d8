/*
 * Finds resource files by name and reads them whole. A lookup goes from fullPath through a cache
 * of earlier hits to locate, which tries the search paths in order and then the asset root;
 * readText adds logging on top of that and of the size-limited readPath. Search paths are made
 * full when they are added, so the asset root has to be set before relative ones. Changing the
 * root or the paths empties the cache, because a remembered hit might no longer be the first
 * match.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Folders are joined to names by plain concatenation, so each must end in one slash: "/tmp"
// becomes "/tmp/", "/tmp/" stays. An empty path stays empty and does not turn into the root
// folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

}  // namespace

Files& Files::instance() {
    static Files files;
    return files;
}

Files::Files() : assetRoot_("./") {
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset; withSlash would otherwise leave the writable
    // path empty.
    writablePath_ = withSlash(tmp && *tmp ? tmp : "/tmp");
}

void Files::setAssetRoot(const std::string& root) {
    assetRoot_ = withSlash(root.empty() ? "." : root);
    forgetResolved();
}

void Files::forgetResolved() {
    std::lock_guard<std::mutex> lock(resolvedMutex_);
    resolved_.clear();
}

// With asset root "game/", the path "res" gives "game/res/", and an empty path gives the root
// itself.
std::string Files::resolveDir(const std::string& path) const {
    if (!path.empty() && path.front() == '/') return withSlash(path);
    return withSlash(assetRoot_ + path);
}

void Files::addSearchPath(const std::string& path) {
    searchPaths_.push_back(resolveDir(path));
    forgetResolved();
}

void Files::addSearchPathFront(const std::string& path) {
    searchPaths_.insert(searchPaths_.begin(), resolveDir(path));
    forgetResolved();
}

void Files::clearSearchPaths() {
    searchPaths_.clear();
    forgetResolved();
}

std::string Files::locate(const std::string& name) const {
    // front() needs a non-empty name; fullPath turns empty ones away before calling.
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string atRoot = assetRoot_ + name;
    return isRegularFile(atRoot) ? atRoot : std::string();
}

std::string Files::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    {
        std::lock_guard<std::mutex> lock(resolvedMutex_);
        auto found = resolved_.find(name);
        if (found != resolved_.end()) return found->second;
    }
    // The lookup runs without the lock, so slow file-system calls do not block other threads. Two
    // threads may look up the same name at once; emplace then keeps the first result.
    std::string path = locate(name);
    if (!path.empty()) {
        std::lock_guard<std::mutex> lock(resolvedMutex_);
        resolved_.emplace(name, path);
    }
    return path;
}

bool Files::exists(const std::string& name) const {
    return !fullPath(name).empty();
}

std::optional<std::string> Files::readPath(const std::string& path, std::string* why, size_t maxBytes) {
    const auto fail = [why](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Non-blocking, so that a FIFO cannot hold the caller up before the check below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    // The check uses the open descriptor, not the path, so the file examined is the very file that
    // is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    // A file of exactly maxBytes still passes.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string content;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The reason is copied before the close, which may change errno.
            const std::string reason = std::strerror(errno);
            ::close(fd);
            return fail(reason);
        }
        if (got == 0) break;
        content.append(chunk, static_cast<size_t>(got));
        if (content.size() > maxBytes) {  // grew while being read
            ::close(fd);
            return fail("larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    return content;
}

std::optional<std::string> Files::readText(const std::string& name) const {
    const std::string path = fullPath(name);
    if (path.empty()) {
        log("file not found: \"%s\"", name.c_str());
        return std::nullopt;
    }
    std::string why;
    auto content = readPath(path, &why);
    if (!content) log("file unreadable: \"%s\": %s", path.c_str(), why.c_str());
    return content;
}

void Files::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
}

}  // namespace engine
