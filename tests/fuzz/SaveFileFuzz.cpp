// Fuzz target: the bytes of a save file, read as the main file and as the
// second file the way start-up reads them (carry-over and the lives catch-up
// included), then a life lost, which writes the main file back. The file calls
// are served from memory, so nothing touches the disk.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "extension/io/RecordStore.h"
#include "tools/uiData.h"
#include "tools/uiLives.h"
#include "tools/uiRms.h"

namespace {

struct MemoryFile {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    size_t written = 0;
};

MemoryFile& file() {
    static MemoryFile f;
    return f;
}

void installMemoryFileOps() {
    RecordFileOps ops;
    ops.open = [](const std::string&, bool forWriting) {
        file().at = 0;
        file().written = 0;
        return forWriting ? 4 : 3;
    };
    ops.isRegular = [](int) { return true; };
    ops.read = [](int, void* buffer, size_t size) -> ssize_t {
        MemoryFile& f = file();
        const size_t n = std::min(size, f.size - f.at);
        if (n) std::memcpy(buffer, f.data + f.at, n);
        f.at += n;
        return static_cast<ssize_t>(n);
    };
    ops.write = [](int, const void*, size_t size) -> ssize_t {
        file().written += size;
        return static_cast<ssize_t>(size);
    };
    ops.fsync = [](int) { return 0; };
    ops.close = [](int) { return 0; };
    ops.rename = [](const std::string&, const std::string&) { return 0; };
    ops.unlink = [](const std::string&) { return 0; };
    ops.syncFolder = [](const std::string&) { return 0; };
    // The folder's lock too: a real lock file would be shared with whatever else
    // runs in the same folder at the time, and a lock held there would turn
    // saving off and the write check below into a false crash.
    ops.lockFile = [](const std::string&) { return 5; };
    RecordStore::setFileOps(ops);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (fuzz::stage(), installMemoryFileOps(), true);
    (void)installed;
    file().data = data;
    file().size = size;

    uiData::resetStaticData();
    uiData::loadPlayerData();  // both files read from the same bytes
    uiLives::startUpCatchUp();
    uiData::getLastOpenMapID();
    for (int i = -1; i <= uiData::MAP_V2_LEVELS; i += 37) {
        uiData::checkMap(i);
        uiData::getMapStar(i);
    }
    uiLives::lifeTick();
    // Losing a life writes the main file from whatever was read: always whole.
    uiLives::loseLife();
    if (file().written != static_cast<size_t>(uiRms::RMS_SIZE)) __builtin_trap();
    return 0;
}
