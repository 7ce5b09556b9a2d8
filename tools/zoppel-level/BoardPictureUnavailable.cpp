// BoardPicture in builds without the SDL backend (32-bit ARM): boards cannot be
// drawn there, and `show --png` says so.
#include "BoardPicture.h"

bool BoardPicture::write(const LevelFileData&, const std::string&, std::string& fault) {
    fault = "drawing boards needs the SDL backend, which this build leaves out";
    return false;
}
