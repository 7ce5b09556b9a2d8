#pragma once

#include <string>
#include <vector>

#include "tools/uiRms.h"

/// One save file as it lies in the writable folder, read value by value
/// without touching the player data: what `zoppel-save dump` prints and the
/// web page's probe answers.
struct SaveFields {
    /// One player-data member: a single value or the entries of an array, in
    /// file order, each as a JSON literal (an int, or true / false for a bool;
    /// a bool byte other than 0 and 1 as its number, which the game reads as true).
    struct Field {
        std::string name;
        bool isArray = false;
        std::vector<std::string> values;
    };

    std::string path;       ///< where the file lies
    bool present = false;   ///< the file is there
    bool readable = false;  ///< it could be read (false with `error` for a present file)
    std::string error;      ///< why a present file cannot be read
    long size = 0;          ///< bytes in the file
    int expectedSize = 0;   ///< bytes its format takes
    std::vector<Field> fields;
    bool hasReserved = false;  ///< the format holds spare ints
    int reservedNonZero = 0;   ///< spare ints that are not 0
};

/// Reads the save file `storeName` ("engine_ui_rms", "engine_ui_rms_v2") of
/// the writable folder by `layout` (`uiRms::mainFileLayout()` or
/// `uiRms::version2FileLayout()`). A short file reads as 0 past its end.
SaveFields readSaveFields(const char* storeName, const std::vector<uiRms::Value>& layout);

/// "complete", or what a short or long file means for its values.
std::string saveSizeNote(const SaveFields& file);
