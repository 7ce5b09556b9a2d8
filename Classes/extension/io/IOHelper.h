#pragma once

#include <cstdint>

class RecordStore;

/// Single values of a record store, in the save files' encoding: an int is
/// four bytes, two's complement, least significant byte first; a bool is one
/// byte, 0 or 1. Values are assembled byte by byte, so the result is the same
/// on every host whatever its byte order or alignment rules.
class IOHelper {
public:
    /// The next four bytes as an int; 0 when fewer than four remain.
    static int32_t readInt(RecordStore* file);
    /// Appends `value` as four bytes.
    static void writeInt(RecordStore* file, int32_t value);
    /// The next byte as it is stored (0 when none remains).
    static uint8_t readBool(RecordStore* file);
    /// Appends one byte, 1 for true and 0 for false.
    static void writeBool(RecordStore* file, bool value);

    /// The int encoded in bytes[0..3].
    static int32_t decodeInt(const uint8_t* bytes);
    /// Encodes `value` into bytes[0..3].
    static void encodeInt(uint8_t* bytes, int32_t value);
};
