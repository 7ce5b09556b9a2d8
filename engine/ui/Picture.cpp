/*
 * Resolves a picture name to its full path and pixel size, and stores name, path and size only
 * after both lookups succeed, so a failed `assign` leaves the old picture whole.
 */
#include "engine/ui/Picture.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

namespace engine {

bool PictureFile::assign(const std::string& name) {
    if (name.empty()) {
        clear();
        return true;
    }
    const std::string full = Files::instance().fullPath(name);
    if (full.empty()) {
        log("picture not found: \"%s\"", name.c_str());
        return false;
    }
    Size pixels;
    if (!pictureSize(full, pixels)) {
        log("picture unreadable (not a PNG): \"%s\"", full.c_str());
        return false;
    }
    file = name;
    path = full;
    size = pixels;
    return true;
}

}  // namespace engine
