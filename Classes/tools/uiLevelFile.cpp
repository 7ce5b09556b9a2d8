/*
 * Turns the JSON text of a level into a LevelFileData and derives the id lists for refill and
 * colour boxes from its colour row. parse() checks from the outside in: syntax, root array, entry
 * count, then the goal row, the colour row and the board rows. It stops at the first fault,
 * describes it in one sentence and leaves the caller's level unchanged.
 */
#include "tools/uiLevelFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "ElementKind.h"

namespace {

// Each answer carries its own article because it is placed straight after "is" in the fault
// messages.
const char* typeName(const rapidjson::Value& v) {
    switch (v.GetType()) {
        case rapidjson::kNullType:
            return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return "a boolean";
        case rapidjson::kObjectType:
            return "an object";
        case rapidjson::kArrayType:
            return "an array";
        case rapidjson::kStringType:
            return "a string";
        case rapidjson::kNumberType:
            return "a number";
    }
    return "a value";
}

/// The value as JSON text, cut short when long. Arrays and objects are only
/// described: writing out a deeply nested value would recurse as deep.
std::string shortText(const rapidjson::Value& v) {
    if (v.IsArray()) return "an array of " + std::to_string(v.Size()) + " values";
    if (v.IsObject()) return "an object of " + std::to_string(v.MemberCount()) + " members";
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    std::string text = buffer.GetString();
    // 37 bytes plus the three dots make 40, so the shortened text is never longer than the limit.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Declared separately to carry the format attribute, which lets the compiler check the arguments
// against the format string.
std::string textf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string textf(const char* fmt, ...) {
    char text[256];
    va_list args;
    va_start(args, fmt);
    // Output beyond 255 characters is cut and the text is still terminated, so a long message
    // loses its end but cannot overrun the buffer.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

std::string entryName(int position) {
    if (position == 1) return "entry 1 (goal row)";
    if (position == 2) return "entry 2 (colour row)";
    // Board rows are counted from 0 and start at entry 3, so entry 11 is board row 8.
    return textf("entry %d (board row %d)", position, position - 3);
}

/// Reads entry `position` as 9 integers into `row`, or says what is wrong.
bool readRow(const rapidjson::Value& root, int position, std::array<int, 9>& row, std::string& fault) {
    // The caller must already know that root is an array with more than `position` entries,
    // because RapidJSON does not report a bad index as an error value.
    const rapidjson::Value& entry = root[static_cast<rapidjson::SizeType>(position)];
    const std::string name = entryName(position);
    if (!entry.IsArray()) {
        fault = textf("%s is %s (%s), not an array of 9 integers", name.c_str(), typeName(entry),
                      shortText(entry).c_str());
        return false;
    }
    if (entry.Size() != uiLevelFile::ROW_LENGTH) {
        fault = textf("%s holds %u values, 9 expected", name.c_str(), entry.Size());
        return false;
    }
    for (int i = 0; i < uiLevelFile::ROW_LENGTH; ++i) {
        const rapidjson::Value& v = entry[static_cast<rapidjson::SizeType>(i)];
        // Numbers such as 3.0 or 3000000000 fail here too: the first is stored as a double and the
        // second does not fit in 32 bits. Values before the bad one are already in `row`, so a
        // failed row must not be used.
        if (!v.IsInt()) {
            fault = textf("%s, index %d: %s is not a 32-bit integer", name.c_str(), i, shortText(v).c_str());
            return false;
        }
        row[static_cast<size_t>(i)] = v.GetInt();
    }
    return true;
}

}  // namespace

std::string uiLevelFile::fileName(int levelIndex) {
    char name[64];
    std::snprintf(name, sizeof name, "map/MapData_%d.json", levelIndex + 1);
    return name;
}

bool uiLevelFile::isValidGoalKind(int goal) {
    // Overlay goals are negative, the empty slot is 0 and element kinds are positive, so one range
    // check covers all three.
    return goal >= kind::overlayGoal(ADD_LOCK) && goal <= ELEMENT_LAST;
}

bool uiLevelFile::isValidCellCode(int code) {
    // The no-cell code is accepted first and other negatives are refused before colorIdOf() is
    // asked, so it only sees codes from 0 up.
    return code == NO_CELL || (code >= 0 && colorIdOf(code) <= ELEMENT_LAST);
}

bool uiLevelFile::parse(const std::string& text, LevelFileData& out, std::string& fault) {
    rapidjson::Document doc;
    // Iterative: a deeply nested file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        // Where an editor shows it: line and column, both counted from 1.
        const std::string before = text.substr(0, std::min(doc.GetErrorOffset(), text.size()));
        const size_t newline = before.rfind('\n');
        const auto line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
        const size_t column = before.size() - (newline == std::string::npos ? 0 : newline + 1) + 1;
        fault = textf("not valid JSON at line %zu, column %zu: %s", line, column,
                      rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    if (!doc.IsArray()) {
        fault = std::string("the root is ") + typeName(doc) + ", not an array";
        return false;
    }
    // Entry 0 counts towards the 12 but is not read. Entry 1 holds the goals, entry 2 the colours
    // and entries 3 to 11 the board. This check also makes the indexing in readRow() valid.
    if (doc.Size() != ENTRIES) {
        fault = textf("the root array holds %u entries, 12 expected", doc.Size());
        return false;
    }

    LevelFileData level;
    std::array<int, 9> goalRow{};
    if (!readRow(doc, 1, goalRow, fault)) return false;
    level.steps = goalRow[0];
    // Index 0 holds the steps, followed by pairs of kind and count: slot 0 reads indexes 1 and 2,
    // slot 3 reads 7 and 8. Only the kinds are checked here; steps and counts pass through as any
    // integer.
    for (size_t slot = 0; slot < level.tasks.size(); ++slot) {
        const int kind = goalRow[1 + 2 * slot];
        if (!isValidGoalKind(kind)) {
            fault = textf(
                "%s, index %zu: goal kind %d is no kind: %d (locks), %d (bubbles), %d (empty slot) "
                "or an element kind %d to %d expected",
                entryName(1).c_str(), 1 + 2 * slot, kind, kind::overlayGoal(ADD_LOCK),
                kind::overlayGoal(ADD_BUBBLE), GOAL_EMPTY, ELEMENT_COLOR, ELEMENT_LAST);
            return false;
        }
        level.tasks[slot].id = kind;
        level.tasks[slot].num = goalRow[2 + 2 * slot];
    }
    if (!readRow(doc, 2, level.colorRow, fault)) return false;
    for (int r = 0; r < ROW_LENGTH; ++r) {
        std::array<int, 9>& row = level.cells[static_cast<size_t>(r)];
        if (!readRow(doc, 3 + r, row, fault)) return false;
        for (int c = 0; c < ROW_LENGTH; ++c) {
            const int code = row[static_cast<size_t>(c)];
            if (isValidCellCode(code)) continue;
            if (code < 0) {
                fault = textf("%s, column %d: cell code %d is negative and not -1", entryName(3 + r).c_str(),
                              c, code);
            } else {
                fault =
                    textf("%s, column %d: cell code %d has colour id %d, outside %d to %d",
                          entryName(3 + r).c_str(), c, code, colorIdOf(code), ELEMENT_BLANK, ELEMENT_LAST);
            }
            return false;
        }
    }
    // The only write to `out`, reached after all rows have passed.
    out = level;
    return true;
}

std::vector<int> uiLevelFile::colorIDs(const std::array<int, 9>& colorRow) {
    std::vector<int> ids;
    for (int v : colorRow) {
        // Zero and negative entries are skipped and repeats are kept, so a row starting 1, 1, 2
        // with zeros after it gives 1, 1, 2.
        if (v > 0) ids.push_back(v);
    }
    return ids;
}

std::vector<int> uiLevelFile::changeIDs(const std::array<int, 9>& colorRow) {
    std::vector<int> ids;
    for (int v : colorRow) {
        if (v <= 0) continue;
        ids.push_back(v);
        // A plain colour also brings its tool and its block, while other positive ids stand alone.
        // A repeated colour adds all three again.
        if (kind::isColour(v)) {
            ids.push_back(kind::colourToolOf(v));
            ids.push_back(kind::colourBlockOf(v));
        }
    }
    // Added whatever the row holds, so the list is never empty. A row with a single plain colour
    // gives 3 + 5 = 8 ids.
    for (int v :
         {ELEMENT_TOOL_ROW, ELEMENT_TOOL_COL, ELEMENT_TOOL_EXP3, ELEMENT_SOFT_BLOCK, ELEMENT_LAYER_BLOCK})
        ids.push_back(v);
    return ids;
}
