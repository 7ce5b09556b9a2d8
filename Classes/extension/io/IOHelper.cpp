/*
 * Turns ints and bools into stored bytes and back. The stream functions fetch or append bytes
 * through a RecordStore and leave the byte order to the decode and encode pair. A null store or a
 * short read gives 0, so a caller cannot tell a stored 0 from missing data.
 */
#include "extension/io/IOHelper.h"

#include "extension/io/RecordStore.h"

int32_t IOHelper::decodeInt(const uint8_t* bytes) {
    // Each byte is widened to unsigned before its shift, because a promoted signed int would push
    // a top byte of 0x80 or more into the sign bit. Bytes 2C 01 00 00 give 44 + 256 = 300.
    const uint32_t u = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                       (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(u);  // two's complement on every supported compiler (C++20 guarantees it)
}

void IOHelper::encodeInt(uint8_t* bytes, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(u & 0xFF);
    bytes[1] = static_cast<uint8_t>((u >> 8) & 0xFF);
    bytes[2] = static_cast<uint8_t>((u >> 16) & 0xFF);
    bytes[3] = static_cast<uint8_t>((u >> 24) & 0xFF);
}

int32_t IOHelper::readInt(RecordStore* file) {
    uint8_t bytes[4];
    if (!file || !file->readBytes(bytes, sizeof bytes)) return 0;
    return decodeInt(bytes);
}

void IOHelper::writeInt(RecordStore* file, int32_t value) {
    if (!file) return;
    uint8_t bytes[4];
    encodeInt(bytes, value);
    file->writeBytes(bytes, sizeof bytes);
}

uint8_t IOHelper::readBool(RecordStore* file) {
    uint8_t byte = 0;
    if (!file || !file->readBytes(&byte, 1)) return 0;
    return byte;
}

void IOHelper::writeBool(RecordStore* file, bool value) {
    if (!file) return;
    const uint8_t byte = value ? 1 : 0;
    file->writeBytes(&byte, 1);
}
