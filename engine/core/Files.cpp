#include "engine/core/Files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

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

std::optional<std::string> Files::readPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

std::optional<std::string> Files::readText(const std::string& name) const {
    const std::string path = fullPath(name);
    if (path.empty()) {
        log("file not found: \"%s\"", name.c_str());
        return std::nullopt;
    }
    auto content = readPath(path);
    if (!content) log("file unreadable: \"%s\"", path.c_str());
    return content;
}

void Files::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
}

}  // namespace engine
