#pragma once

// A picture file a widget draws: the name as given, its full path and its size.
// Internal to engine/ui.

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

struct PictureFile {
    std::string file;  ///< the name as given
    std::string path;  ///< the full path (empty: no picture)
    Size size;         ///< in pixels

    /// Takes the picture `file` found through the search paths; answers false and
    /// keeps the old picture (with a log line naming the file) when it cannot be
    /// found or read. An empty name clears the picture.
    bool assign(const std::string& name);
    void clear() { *this = PictureFile{}; }
    bool empty() const { return path.empty(); }
};

}  // namespace engine
