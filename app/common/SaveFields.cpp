/*
 * Walks the layout in order and takes one value from the store per entry, so the layout has to
 * match the order in which the file was written. Values are gathered by field name, and the size
 * note is worked out apart from them, from the two byte counts alone.
 */
#include "SaveFields.h"

#include <map>
#include <memory>

#include "extension/io/IOHelper.h"
#include "extension/io/RecordStore.h"

SaveFields readSaveFields(const char* storeName, const std::vector<uiRms::Value>& layout) {
    SaveFields file;
    file.expectedSize = uiRms::layoutSize(layout);
    file.path = RecordStore::recordPath(storeName);
    for (const uiRms::Value& v : layout) file.hasReserved |= v.type == uiRms::Value::RESERVED_INT;
    RecordReadResult result;
    std::unique_ptr<RecordStore> store = RecordStore::openForReading(storeName, result, file.error);
    if (result == RecordReadResult::Unreadable) {
        // The game keeps such a file and never saves over it.
        file.present = true;
        return file;
    }
    // Past this point a null store means there is no file, which counts as a normal answer without
    // an error.
    file.error.clear();
    if (!store) return file;
    file.present = true;
    file.readable = true;
    file.size = static_cast<long>(store->size());
    std::map<std::string, size_t> place;  // field name -> its entry in `fields`
    for (const uiRms::Value& v : layout) {
        std::string text;
        if (v.type == uiRms::Value::BOOL) {
            const int byte = IOHelper::readBool(store.get());
            text = byte == 0 ? "false" : byte == 1 ? "true" : std::to_string(byte);
        } else {
            const int32_t n = IOHelper::readInt(store.get());
            if (v.type == uiRms::Value::RESERVED_INT) {
                // The spare int has been read by now, so skipping it here keeps the next entry
                // aligned.
                file.reservedNonZero += n != 0;
                continue;
            }
            text = std::to_string(n);
        }
        auto found = place.find(v.field);
        if (found == place.end()) {
            // The place is the size before the push, so entries sharing a name append to one
            // Field.
            found = place.emplace(v.field, file.fields.size()).first;
            file.fields.push_back({v.field, v.index >= 0, {}});
        }
        file.fields[found->second].values.push_back(std::move(text));
    }
    return file;
}

std::string saveSizeNote(const SaveFields& file) {
    if (file.size < file.expectedSize) {
        return "short: every value past byte " + std::to_string(file.size) + " reads as 0";
    }
    if (file.size > file.expectedSize) {
        return "long: the last " + std::to_string(file.size - file.expectedSize) + " bytes are ignored";
    }
    return "complete";
}
