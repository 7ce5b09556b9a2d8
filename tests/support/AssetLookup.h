#pragma once

#include <string>
#include <vector>

#include "engine/core/Files.h"

namespace test {

/// Points the file lookup at the project's asset root with the given search
/// paths (the game's own: "res") for as long as the object lives, and puts back
/// the root and the paths that were there before.
class AssetLookup {
public:
    explicit AssetLookup(const std::vector<std::string>& searchPaths = {"res"}) {
        engine::Files& files = engine::Files::instance();
        savedRoot_ = files.assetRoot();
        savedPaths_ = files.searchPaths();
        files.setAssetRoot(ZOPPEL_ASSET_ROOT);
        files.clearSearchPaths();
        for (const auto& p : searchPaths) files.addSearchPath(p);
    }
    ~AssetLookup() {
        engine::Files& files = engine::Files::instance();
        files.setAssetRoot(savedRoot_);
        files.clearSearchPaths();
        for (const auto& p : savedPaths_) files.addSearchPath(p);
    }
    AssetLookup(const AssetLookup&) = delete;
    AssetLookup& operator=(const AssetLookup&) = delete;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace test
