/*
 * Turns calls from the page's script into calls on the level code and hands results back, mostly
 * as JSON text. The functions that answer text build it in a local buffer and leave it in the one
 * shared string `answer`, so a caller has to copy it before calling again. Checking, generating
 * and the command search work on a level parsed in memory, while playing first writes the text
 * into the edit folder, from where the level scene or the automatic player loads it. Plays and
 * their summary are two steps: the arrays editor_plays writes are what editor_summary reads back
 * by position.
 */
#include "EditorBridge.h"

#include <emscripten/emscripten.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EditorBoard.h"
#include "ElementKind.h"
#include "LevelGenerator.h"
#include "LevelPlayer.h"
#include "OpenLevel.h"
#include "Report.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tools/LevelCheck.h"
#include "tools/uiData.h"

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Lives at file scope because the exported functions return a bare pointer into it; assigning to
// it makes earlier pointers invalid.
std::string answer;  // the text the last call answered

// Copies the text out of the caller's buffer, which dies when the caller returns. Call it last,
// once the JSON is closed.
const char* finish(rapidjson::StringBuffer& buffer) {
    answer.assign(buffer.GetString(), buffer.GetSize());
    return answer.c_str();
}

// Passes the length along, so a zero character inside the text does not cut it short.
void string(JsonWriter& out, const std::string& text) {
    out.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

/// Where the page's edited level lies: a resource folder searched before res/.
constexpr const char* kEditFolder = "/edit";

/// Writes `text` as the level file of level `number` in the edit folder.
bool writeEdited(const std::string& text, int number) {
    // Level numbers start at 1, the level code's index at 0: number 5 passes 4 here, and
    // editor_play and editor_plays subtract 1 the same way.
    const std::string path = std::string(kEditFolder) + "/" + uiLevelFile::fileName(number - 1);
    std::error_code ignored;
    // An error here needs no handling of its own: without the folder the stream below fails to
    // open, and the function returns false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing before the test brings out errors of text still in the stream's buffer; the
    // destructor would flush too, but could not report them. A stream that never opened also gives
    // false.
    return static_cast<bool>(file.flush());
}

/// The cell a finding names ("row 3, column 4: ..."), or false.
bool namedCell(const std::string& finding, int& row, int& col) {
    // Tries each "row " in turn, since the first may belong to other words. In "row 3 and row 5,
    // column 2: ..." the first try reads only the 3 and fails, the second gives row 5, column 2.
    for (size_t at = finding.find("row "); at != std::string::npos; at = finding.find("row ", at + 1)) {
        char tail = 0;
        // All three conversions must succeed and the character after the column must be a colon.
        // Rows and columns count from 0, so ROW_LENGTH itself is refused.
        if (std::sscanf(finding.c_str() + at, "row %d, column %d%c", &row, &col, &tail) == 3 && tail == ':' &&
            row >= 0 && row < uiLevelFile::ROW_LENGTH && col >= 0 && col < uiLevelFile::ROW_LENGTH)
            return true;
    }
    // A failed try may already have written to `row` and `col`, so callers use them only after
    // true.
    return false;
}

void findings(JsonWriter& out, const char* key, const std::vector<std::string>& list) {
    out.Key(key);
    out.StartArray();
    for (const std::string& f : list) string(out, f);
    out.EndArray();
}

// Takes a pointer and a count so that plain arrays, the colour row and the board's rows can share
// it.
void intArray(JsonWriter& out, const int* values, size_t count) {
    out.StartArray();
    for (size_t i = 0; i < count; ++i) out.Int(values[i]);
    out.EndArray();
}

void level(JsonWriter& out, const LevelFileData& data) {
    out.StartObject();
    out.Key("steps");
    out.Int(data.steps);
    out.Key("goals");
    out.StartArray();
    for (const TaskData& t : data.tasks) {
        // A goal goes out as [id, count]; slots that ask for nothing are written too, which keeps
        // the slot positions.
        const int pair[2] = {t.id, t.num};
        intArray(out, pair, 2);
    }
    out.EndArray();
    out.Key("colourRow");
    intArray(out, data.colorRow.data(), data.colorRow.size());
    out.Key("cells");
    out.StartArray();
    for (const auto& row : data.cells) intArray(out, row.data(), row.size());
    out.EndArray();
    out.EndObject();
}

// A null name is looked up as an empty one, so the exported functions can pass on the page's
// pointer unchecked. `policy` is to be used only after true.
bool policyOf(const char* name, autoplay::Policy& policy) {
    return autoplay::policyByName(name ? name : "", policy);
}

/// The policy names the automatic player knows, in the order its help lists them.
std::vector<std::string> policyNames() {
    std::vector<std::string> names;
    // Each name is kept only if policyByName accepts it, so the page is not offered one that
    // editor_plays would refuse.
    for (const char* name : {"random", "greedy", "player", "goal", "search"}) {
        autoplay::Policy p;
        if (autoplay::policyByName(name, p)) names.push_back(name);
    }
    return names;
}

/// The player of this module's plays, made at the first play (in a web worker).
autoplay::LevelPlayer& player() {
    static std::unique_ptr<autoplay::LevelPlayer> made;
    if (!made) {
        // The root is set before the player is built, as the resources lie under /res. Both happen
        // once per module; later calls return the same player.
        engine::Files::instance().setAssetRoot("/");
        made = std::make_unique<autoplay::LevelPlayer>(kEditFolder);
    }
    return *made;
}

}  // namespace

extern "C" {

// Reads the swatches from EditorBoard::palette(), the same list the class describes as drawn, so
// codes and centres have one source.
EMSCRIPTEN_KEEPALIVE const char* editor_palette() {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartArray();
    for (const EditorBoard::Swatch& s : EditorBoard::palette()) {
        out.StartObject();
        out.Key("code");
        out.Int(s.code);
        out.Key("overlay");
        out.Bool(s.overlay);
        out.Key("name");
        string(out, s.name);
        out.Key("x");
        out.Double(double(s.x));
        out.Key("y");
        out.Double(double(s.y));
        out.EndObject();
    }
    out.EndArray();
    return finish(buffer);
}

EMSCRIPTEN_KEEPALIVE const char* editor_goal_kinds() {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartArray();
    // The range starts below zero, at the negated ADD_LOCK, and isValidGoalKind drops the numbers
    // in it that are no goal. A new kind outside these bounds would need them widened.
    for (int goal = -ADD_LOCK; goal <= ELEMENT_LAST; ++goal) {
        if (!uiLevelFile::isValidGoalKind(goal)) continue;
        out.StartObject();
        out.Key("kind");
        out.Int(goal);
        out.Key("name");
        string(out, kind::goalName(goal));
        out.EndObject();
    }
    out.EndArray();
    return finish(buffer);
}

EMSCRIPTEN_KEEPALIVE const char* editor_policies() {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartArray();
    for (const std::string& name : policyNames()) string(out, name);
    out.EndArray();
    return finish(buffer);
}

// Answers in two forms: a text that does not load gives only `loaded` and `fault`, as there is no
// level to review or write out. Findings do not stop the answer, so a level with errors still gets
// its `level` and `file`.
EMSCRIPTEN_KEEPALIVE const char* editor_check(const char* text, int number) {
    LevelFileData data;
    std::string fault;
    const bool loaded = uiLevelFile::parse(text ? text : "", data, fault);
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    out.Key("loaded");
    out.Bool(loaded);
    if (!loaded) {
        out.Key("fault");
        string(out, fault);
        out.EndObject();
        return finish(buffer);
    }
    const LevelCheck::Findings found = LevelCheck::review(data);
    findings(out, "errors", found.errors);
    findings(out, "warnings", found.warnings);
    out.Key("cells");
    out.StartArray();
    // Runs over errors first, then warnings, with one entry per finding, null where no cell is
    // named. The page can pair them by position: with 2 errors and 1 warning, entry 2 belongs to
    // the warning.
    for (const auto* list : {&found.errors, &found.warnings}) {
        for (const std::string& f : *list) {
            int row = 0, col = 0;
            if (namedCell(f, row, col)) {
                const int at[2] = {row, col};
                intArray(out, at, 2);
            } else {
                out.Null();
            }
        }
    }
    out.EndArray();
    out.Key("level");
    level(out, data);
    out.Key("file");
    string(out, LevelGenerator::toJson(data, number));
    out.EndObject();
    return finish(buffer);
}

EMSCRIPTEN_KEEPALIVE const char* editor_generate(const char* shape, int colours, int seed, int steps,
                                                 int number) {
    GenerateOptions options;
    options.seed = static_cast<uint64_t>(seed);
    options.number = number;
    options.colours = colours;
    options.steps = steps;
    // "empty" is handled here and not passed on: the generator draws a "full" board, whose cells
    // are then blanked. Steps, goals and colour row stay as generated.
    const bool empty = std::string(shape ? shape : "") == "empty";
    options.shape = empty ? "full" : (shape ? shape : "");
    LevelFileData data;
    std::string fault;
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    if (LevelGenerator::generate(options, data, fault)) {
        if (empty) {
            for (auto& row : data.cells) row.fill(ELEMENT_BLANK);
        }
        out.Key("file");
        string(out, LevelGenerator::toJson(data, number));
    } else {
        out.Key("fault");
        string(out, fault);
    }
    out.EndObject();
    return finish(buffer);
}

// Works by drawing the base board, listing the cells that differ as --set options, then generating
// once more with them and comparing. `options` and `command` are built side by side and must say
// the same, because the comparison tests `options` while the designer gets `command`.
EMSCRIPTEN_KEEPALIVE const char* editor_command(const char* text, int number, int seed, const char* shape,
                                                int colours) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    // Closes the object and finishes the answer, so it has to be returned at once and before
    // anything else is written to `out`.
    const auto none = [&](const std::string& why) {
        out.Key("command");
        out.Null();
        out.Key("why");
        string(out, why);
        out.EndObject();
        return finish(buffer);
    };
    LevelFileData data;
    std::string fault;
    if (!uiLevelFile::parse(text ? text : "", data, fault)) return none("the level does not load: " + fault);
    // The board the generator draws from the same seed, shape and refill
    // colours; every cell that differs is set by hand.
    GenerateOptions options;
    options.seed = static_cast<uint64_t>(seed);
    options.number = number;
    const std::string shapeName = shape ? shape : "";
    // The same replacement as in editor_generate, so blanked cells show up below as differences
    // from the full board.
    options.shape = shapeName == "empty" ? "full" : shapeName;
    options.colours = colours;
    options.colourRow.assign(data.colorRow.begin(), data.colorRow.end());
    options.steps = data.steps;
    std::string command = "zoppel-level generate --seed " + std::to_string(seed) + " --number " +
                          std::to_string(number) + " --shape " + options.shape;
    command += " --colour-row ";
    for (size_t i = 0; i < data.colorRow.size(); ++i)
        command += (i ? "," : "") + std::to_string(data.colorRow[i]);
    command += " --steps " + std::to_string(data.steps);
    for (const TaskData& t : data.tasks) {
        // An unused slot leaves no option behind. Whether the goals still come out in the same
        // slots is settled by the comparison at the end.
        if (t.id == GOAL_EMPTY && t.num == 0) continue;
        // A goal without a count asks for everything of its kind: a count of 0 cannot be written.
        if (t.id == GOAL_EMPTY || t.num < 1)
            return none("a goal slot that asks for nothing cannot be written");
        // Goal 7 with count 20 becomes "--goal 7:20" in the command and the pair "7", 20 in the
        // options.
        options.goals.push_back({std::to_string(t.id), t.num});
        command += " --goal " + std::to_string(t.id) + ":" + std::to_string(t.num);
    }
    LevelFileData drawn;
    if (!LevelGenerator::generate(options, drawn, fault)) return none(fault);
    constexpr int kMostSetCells = 30;
    int set = 0;
    for (int r = 0; r < uiLevelFile::ROW_LENGTH; ++r) {
        for (int c = 0; c < uiLevelFile::ROW_LENGTH; ++c) {
            const int code = data.cells[size_t(r)][size_t(c)];
            // `options.cells` is still empty when `drawn` is made, so this compares with the
            // untouched base board. Code 4 at row 2, column 5, where the base has another, adds "
            // --set 2,5=4".
            if (code == drawn.cells[size_t(r)][size_t(c)]) continue;
            command += " --set " + std::to_string(r) + "," + std::to_string(c) + "=" + std::to_string(code);
            options.cells.push_back({r, c, code});
            ++set;
        }
    }
    // Tested after the loops so that the message can give the full count: 30 cells still make a
    // command, 31 do not.
    if (set > kMostSetCells) {
        return none(std::to_string(set) + " cells differ from the board the generator draws from seed " +
                    std::to_string(seed) + " with shape " + options.shape +
                    ": save the file instead of a command that long");
    }
    // The command is only offered when it makes this very file.
    if (!LevelGenerator::generate(options, drawn, fault) ||
        LevelGenerator::toJson(drawn, number) != LevelGenerator::toJson(data, number)) {
        return none("the generator does not make this board from seed " + std::to_string(seed));
    }
    out.Key("command");
    string(out, command + " -o MapData_" + std::to_string(number) + ".json");
    out.EndObject();
    return finish(buffer);
}

// Parses before touching the screen, so a text that does not load leaves the shown board as it
// was.
EMSCRIPTEN_KEEPALIVE int editor_show(const char* text) {
    LevelFileData data;
    std::string fault;
    if (!uiLevelFile::parse(text ? text : "", data, fault)) return 0;
    EditorBoard::show(data);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int editor_play(const char* text, int number) {
    // The number is checked before the write, so one out of range leaves no file behind. The text
    // is written as it came, without being parsed here.
    if (number < 1 || number > uiData::MAP_LEVELS || !writeEdited(text ? text : "", number)) return 0;
    // The edited level is found before the shipped one; setting the search
    // paths anew forgets where level files were found before.
    engine::Files& files = engine::Files::instance();
    // Clearing drops res as well, so both folders are added again, the edit folder first because
    // the order decides which file wins.
    files.clearSearchPaths();
    files.addSearchPath(kEditFolder);
    files.addSearchPath("res");
    std::string error;
    if (!openLevel(number - 1, error)) {
        engine::log("editor: %s", error.c_str());
        return 0;
    }
    return 1;
}

// A double holds whole numbers exactly up to 2^53 and reaches the script as an ordinary number; an
// int would end at 2147483647.
EMSCRIPTEN_KEEPALIVE double editor_frames() {
    return static_cast<double>(engine::Director::instance().frameCount());
}

// Writes the level once, then plays it for each number from `from` up to but not including `to`.
// An equal pair gives an empty `plays` array.
EMSCRIPTEN_KEEPALIVE const char* editor_plays(const char* text, int number, int seed, const char* policyName,
                                              int from, int to) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    autoplay::Policy policy;
    std::string fault;
    if (!policyOf(policyName, policy)) {
        fault = "no policy is named " + std::string(policyName ? policyName : "");
    } else if (number < 1 || !writeEdited(text ? text : "", number)) {
        fault = "the level cannot be written for level " + std::to_string(number);
    }
    if (fault.empty()) {
        std::vector<autoplay::PlayResult> results;
        for (int play = from; play < to && fault.empty(); ++play) {
            autoplay::PlayResult r;
            // The seed comes from the base seed, the level index and the play's own number, not
            // from its place in this call. Plays 0 to 20 can so be split into 0 to 10 and 10 to 20
            // over two workers and keep their seeds.
            if (player().play(number - 1, autoplay::playSeed(static_cast<uint64_t>(seed), number - 1, play),
                              policy, r, fault))
                results.push_back(r);
        }
        // A fault in one play ends the loop and drops the plays before it: the answer holds either
        // `plays` or `fault`, not a part of each.
        if (fault.empty()) {
            out.Key("plays");
            out.StartArray();
            for (const autoplay::PlayResult& r : results) {
                // editor_summary reads these seven values by position and tests for a length of 7,
                // so a change to the order or number has to be made in both.
                out.StartArray();
                out.Bool(r.won);
                out.Bool(r.stuck);
                out.Int(r.stars);
                out.Int(r.stepsLeft);
                out.Double(r.goalCompletion);
                out.Int(r.taps);
                out.Int(r.steps);
                out.EndArray();
            }
            out.EndArray();
        }
    }
    if (!fault.empty()) {
        out.Key("fault");
        string(out, fault);
    }
    out.EndObject();
    return finish(buffer);
}

// Plays nothing itself: it rebuilds the results from the page's array, so plays gathered from
// several workers can be joined into one report.
EMSCRIPTEN_KEEPALIVE const char* editor_summary(int number, const char* policyName, const char* plays) {
    autoplay::Policy policy;
    rapidjson::Document doc;
    doc.Parse(plays ? plays : "");
    // An unknown policy, a null pointer or a text that is no JSON array answers the JSON text
    // null.
    if (!policyOf(policyName, policy) || !doc.IsArray()) {
        answer = "null";
        return answer.c_str();
    }
    std::vector<autoplay::PlayResult> results;
    for (const auto& p : doc.GetArray()) {
        // An entry of another shape is left out and so does not count among the summarised plays.
        if (!p.IsArray() || p.Size() != 7) continue;
        autoplay::PlayResult r;
        r.won = p[0].GetBool();
        r.stuck = p[1].GetBool();
        r.stars = p[2].GetInt();
        r.stepsLeft = p[3].GetInt();
        // The page's script writes a completion of 1.0 back as 1; GetDouble takes whole numbers as
        // well.
        r.goalCompletion = p[4].GetDouble();
        r.taps = p[5].GetInt();
        r.steps = p[6].GetInt();
        results.push_back(r);
    }
    // toJsonLine already gives finished text, so it goes straight into `answer` without a writer.
    answer = autoplay::toJsonLine(autoplay::summarise(number, policy, results));
    return answer.c_str();
}

}  // extern "C"
