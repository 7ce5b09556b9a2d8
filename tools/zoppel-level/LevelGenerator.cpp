#include "LevelGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "ElementKind.h"
#include "engine/core/Random.h"

namespace {

// The shapes and regions below write the middle index out as 4, so they hold only for a grid of 9.
constexpr int N = uiLevelFile::ROW_LENGTH;

using Grid = std::array<std::array<int, N>, N>;

/// The cell at row `r`, column `c`, both on the board (0 to N - 1).
int& at(Grid& cells, int r, int c) {
    return cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
}
int at(const Grid& cells, int r, int c) {
    return cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

/// A kind to place or to count: a fixed colour id, or a family with one member
/// per colour (`base` + colour 1 to 6) whose colour is drawn from the level's.
struct Kind {
    // For a family this is the id just before the member of colour 1, so that base + colour gives
    // the member; otherwise it is the id itself.
    int base = 0;
    bool perColour = false;
};

/// "layer3" -> ("layer", 3); "ice" -> ("ice", 0).
std::pair<std::string, int> splitNumber(const std::string& name) {
    size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
    // A name without digits, or of digits only, comes back whole with 0, so that a plain id such
    // as "45" is not split.
    if (end == name.size() || end == 0) return {name, 0};
    return {name.substr(0, end), std::atoi(name.c_str() + end)};
}

bool parseInteger(const std::string& text, int& value) {
    // strtol would stop at the end of an empty text and the test below would take it for a valid
    // 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

/// The element kinds by the names `--obstacle` and `--goal` take: the words of
/// the kinds table ("soft", "layer3", "colourtool2"; a family of colours alone
/// draws a level colour), or a colour id.
bool elementKind(const std::string& name, Kind& kind) {
    kind::NamedKind named;
    if (kind::byWord(name, named)) {
        if (named.family && named.id == ELEMENT_COLOR) return false;  // a plain colour needs its number
        // The member of colour n is base + n.
        kind = named.family ? Kind{named.id - 1, true} : Kind{named.id, false};
        return true;
    }
    int id = 0;
    if (parseInteger(name, id) && id > ELEMENT_BLANK && id <= ELEMENT_LAST) {
        kind = {id, false};
        return true;
    }
    return false;
}

// ADD_NONE doubles as the answer for an unknown name. The overlay ids are accepted as digits too,
// which the goal stage has to tell apart from colour ids.
int overlayId(const std::string& name) {
    if (name == "bubble") return ADD_BUBBLE;
    if (name == "lock") return ADD_LOCK;
    int id = 0;
    if (parseInteger(name, id) && (id == ADD_BUBBLE || id == ADD_LOCK)) return id;
    return ADD_NONE;
}

/// How many times clearing everything of the starting board reports goal kind
/// `goal`: a layered block reports every layer it loses, a double shell first
/// as itself and then as a shell.
int reportsOnBoard(const Grid& cells, int goal) {
    int n = 0;
    for (const auto& row : cells) {
        for (int code : row) {
            // A hole has no colour id or overlay to take apart, so it is skipped before decoding.
            if (code == uiLevelFile::NO_CELL) continue;
            const int id = uiLevelFile::colorIdOf(code);
            const int add = uiLevelFile::addIdOf(code);
            if (kind::isOverlayGoal(goal)) {
                n += add == kind::overlayOfGoal(goal);
            } else if (kind::isLayerBlock(goal)) {
                // Each block with at least this many layers passes through the goal's layer once:
                // with a layer5, a layer2 and a layer1 on the board, the goal layer2 counts 2.
                n += id >= goal && id <= ELEMENT_LAYER_BLOCK_LAST;
            } else if (goal == ELEMENT_SHELL) {
                n += id == ELEMENT_SHELL || id == ELEMENT_DOUBLE_SHELL;
            } else {
                // goalKindOf folds together the ids that count as one kind, such as the blocks of
                // all colours, which count as the fixed block.
                n += id > ELEMENT_BLANK && kind::goalKindOf(id) == goal;
            }
        }
    }
    return n;
}

/// True when (r, c) belongs to the named board shape.
bool inShape(const std::string& shape, int r, int c) {
    // Shapes are measured in rows and columns from the middle cell (4, 4), so each distance runs
    // from 0 to 4 and every shape is the same left and right, as mirrored placing expects.
    const int dr = std::abs(r - 4), dc = std::abs(c - 4);
    if (shape == "full") return true;
    // Drops the cells at distance 7 and 8, three in each corner: (0,0), (0,1) and (1,0) at the top
    // left.
    if (shape == "corners") return dr + dc <= 6;
    // The top row, four from the middle, keeps three cells; rows 3 to 5 keep all nine.
    if (shape == "diamond") return dr + dc <= 5;
    if (shape == "cross") return dr <= 2 || dc <= 2;
    // Three cells wide in the middle row and one wider on each side per row away from it, so the
    // two outermost rows at each end are full.
    if (shape == "hourglass") return dc <= dr + 1;
    if (shape == "ring") return dr > 1 || dc > 1;
    // Cuts columns 3 to 5 out of rows 5 to 8, which leaves two legs under a full upper part.
    if (shape == "arch") return !(r >= 5 && dc <= 1);
    if (shape == "split") return c != 4;
    return false;
}

bool inRegion(const std::string& region, const Grid& cells, int r, int c) {
    if (region == "any") return true;
    if (region == "top") return r <= 2;
    if (region == "middle") return r >= 3 && r <= 5;
    if (region == "bottom") return r >= 6;
    if (region == "upper") return r <= 4;
    if (region == "lower") return r >= 4;
    if (region == "centre") return std::abs(r - 4) <= 2 && std::abs(c - 4) <= 2;
    if (region == "edge") {
        const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
        for (int i = 0; i < 4; ++i) {
            const int rr = r + dr[i], cc = c + dc[i];
            if (rr < 0 || rr >= N || cc < 0 || cc >= N || at(cells, rr, cc) < 0) return true;
        }
        return false;
    }
    if (region.compare(0, 4, "rows") == 0) {
        const std::string range = region.substr(4);
        const size_t dash = range.find('-');
        int from = 0, to = 0;
        if (dash == std::string::npos || !parseInteger(range.substr(0, dash), from) ||
            !parseInteger(range.substr(dash + 1), to)) {
            return false;
        }
        return r >= from && r <= to;
    }
    return false;
}

// Tells a misspelt region from one that is merely full: inRegion answers false for both, and the
// fault would then speak of missing room. A new region has to be added to both functions.
bool knownRegion(const std::string& region) {
    static const char* names[] = {"any", "top", "middle", "bottom", "upper", "lower", "centre", "edge"};
    for (const char* n : names) {
        if (region == n) return true;
    }
    // In "rows2-4" the dash is at 5, so the numbers are the text from 4 up to it and the text
    // after it. The dash test must come before the substr calls that use its position.
    int from = 0, to = 0;
    const size_t dash = region.find('-');
    return region.compare(0, 4, "rows") == 0 && dash != std::string::npos &&
           parseInteger(region.substr(4, dash - 4), from) && parseInteger(region.substr(dash + 1), to) &&
           from >= 0 && from <= to && to < N;
}

/// Draws from the engine's seeded generator, the same on every platform.
class Draw {
public:
    explicit Draw(uint64_t seed) : random_(seed) {}
    /// 0 to n - 1.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(random_.next64() % static_cast<uint64_t>(n)); }

private:
    // Moves on with each draw, so all stages of a level have to share one Draw.
    engine::SeededRandom random_;
};

/// Fills `count` cells chosen among those `fits` accepts, mirrored left to
/// right when asked: a pair per draw, a last odd one on the middle column when
/// it can. `put(r, c)` fills a cell. Answers how many were filled.
int placeCells(int count, bool mirror, Draw& draw, const std::function<bool(int, int)>& fits,
               const std::function<void(int, int, int)>& put) {
    // `put` must make `fits` false for the cell it fills; otherwise the cell could be drawn again
    // and counted twice. With count 3 and mirroring, drawing (2,1) also fills (2,7), and the third
    // goes to the middle column if a cell there fits.
    int placed = 0;
    while (placed < count) {
        // Collected anew in each round, because every cell filled can change what fits. The fixed
        // row by row order makes the same draw pick the same cell.
        std::vector<std::pair<int, int>> candidates, middle;
        for (int r = 0; r < N; ++r) {
            for (int c = 0; c < N; ++c) {
                if (!fits(r, c)) continue;
                candidates.emplace_back(r, c);
                if (c == N / 2) middle.emplace_back(r, c);
            }
        }
        // Nothing fits any more: the answer stays below `count`, which callers compare to report
        // missing room.
        if (candidates.empty()) break;
        const bool lastOne = count - placed == 1;
        // A single cell has no partner, and only on the middle column does it leave the board
        // symmetric. Without a fitting cell there it goes anywhere.
        const auto& from = mirror && lastOne && !middle.empty() ? middle : candidates;
        const auto [r, c] = from[static_cast<size_t>(draw.below(static_cast<int>(from.size())))];
        // A mirrored pair shares one draw (of the colour of a per-colour kind).
        const int colourDraw = draw.below(6);
        // The colour is drawn even for holes and fixed kinds, which ignore it, so each round uses
        // two draws whatever is placed.
        put(r, c, colourDraw);
        ++placed;
        const int mc = N - 1 - c;
        // A cell on the middle column is its own mirror image. The partner is tested again with
        // `fits`, as it may be a hole or already taken; then only one cell is filled and the loop
        // goes on.
        if (mirror && mc != c && placed < count && fits(r, mc)) {
            put(r, mc, colourDraw);
            ++placed;
        }
    }
    return placed;
}

}  // namespace

// `generate` accepts exactly these names, so each needs its line in inShape, where an unlisted
// name gives a board of holes only.
std::vector<std::string> LevelGenerator::shapes() {
    return {"full", "corners", "diamond", "cross", "hourglass", "ring", "arch", "split"};
}

bool LevelGenerator::generate(const GenerateOptions& o, LevelFileData& level, std::string& fault) {
    const auto shapeNames = shapes();
    if (std::find(shapeNames.begin(), shapeNames.end(), o.shape) == shapeNames.end()) {
        fault = "unknown shape '" + o.shape + "'";
        return false;
    }
    if (o.rows < 2 || o.rows > N || o.cols < 2 || o.cols > N) {
        fault = "the board size must be 2 to 9 rows by 2 to 9 columns";
        return false;
    }
    if (o.steps < 1) {
        fault = "steps must be 1 or more";
        return false;
    }
    if (o.goals.size() > 4) {
        fault = "a level has at most 4 goals";
        return false;
    }
    LevelFileData out;
    out.steps = o.steps;
    // The colour row, and the plain colours that per-colour kinds draw from.
    out.colorRow.fill(0);
    if (!o.colourRow.empty()) {
        if (o.colourRow.size() > 9) {
            fault = "the colour row holds at most 9 values";
            return false;
        }
        std::copy(o.colourRow.begin(), o.colourRow.end(), out.colorRow.begin());
    } else {
        if (o.colours < 1 || o.colours > 6) {
            fault = "colours must be 1 to 6";
            return false;
        }
        for (int i = 0; i < o.colours; ++i) out.colorRow[static_cast<size_t>(i)] = i + 1;
    }
    std::vector<int> palette;  // colours 1 to 6 the board starts with
    for (int v : out.colorRow) {
        const int colour = kind::isJewel(v) ? kind::colourOf(v) : v;
        if (kind::isColour(colour) && std::find(palette.begin(), palette.end(), colour) == palette.end())
            palette.push_back(colour);
    }
    if (palette.empty()) {
        fault = "the colour row names no colour (1 to 6) or jewel (45 to 50)";
        return false;
    }

    Draw draw(o.seed);
    Grid& cells = out.cells;
    // Shape and box: -1 is a hole, 0 a cell still to fill.
    const int top = (N - o.rows) / 2, left = (N - o.cols) / 2;
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            const bool inBox = r >= top && r < top + o.rows && c >= left && c < left + o.cols;
            at(cells, r, c) = inBox && inShape(o.shape, r, c) ? 0 : -1;
        }
    }
    const auto freeCell = [&](int r, int c) { return at(cells, r, c) == 0; };
    int existing = 0;
    for (const auto& row : cells) existing += static_cast<int>(std::count(row.begin(), row.end(), 0));
    if (o.holes >= existing) {
        fault = "the board has " + std::to_string(existing) + " cells: " + std::to_string(o.holes) +
                " holes leave none";
        return false;
    }
    placeCells(o.holes, o.mirror, draw, freeCell,
               [&](int r, int c, int) { at(cells, r, c) = uiLevelFile::NO_CELL; });

    // Obstacles (and tools) first, so that they take the cells asked for.
    for (const auto& p : o.obstacles) {
        Kind kind;
        if (!elementKind(p.name, kind)) {
            fault = "unknown element kind '" + p.name + "'";
            return false;
        }
        if (!knownRegion(p.region)) {
            fault = "unknown region '" + p.region + "'";
            return false;
        }
        const auto fits = [&](int r, int c) { return freeCell(r, c) && inRegion(p.region, cells, r, c); };
        const int placed = placeCells(p.count, o.mirror, draw, fits, [&](int r, int c, int colourDraw) {
            const int colour = palette[static_cast<size_t>(colourDraw) % palette.size()];
            at(cells, r, c) = kind.perColour ? kind.base + colour : kind.base;
        });
        if (placed < p.count) {
            fault = "room for " + std::to_string(placed) + " of " + std::to_string(p.count) + " '" + p.name +
                    "' in region " + p.region;
            return false;
        }
    }
    // The rest starts as plain colours (as jewels when the colour row makes only jewels).
    const bool jewelsOnly = std::none_of(out.colorRow.begin(), out.colorRow.end(), kind::isColour);
    for (auto& row : cells) {
        for (int& code : row) {
            if (code != ELEMENT_BLANK) continue;
            const int colour = palette[static_cast<size_t>(draw.below(static_cast<int>(palette.size())))];
            code = jewelsOnly ? kind::jewelOf(colour) : colour;
        }
    }
    // Overlays go on what the player taps: colours, jewels and tools.
    for (const auto& p : o.overlays) {
        const int add = overlayId(p.name);
        if (add == ADD_NONE) {
            fault = "unknown overlay '" + p.name + "' (bubble or lock)";
            return false;
        }
        if (!knownRegion(p.region)) {
            fault = "unknown region '" + p.region + "'";
            return false;
        }
        const auto fits = [&](int r, int c) {
            const int code = at(cells, r, c);
            const int id = uiLevelFile::colorIdOf(code);
            return code > ELEMENT_BLANK && uiLevelFile::addIdOf(code) == ADD_NONE &&
                   (kind::isColourOrJewel(id) || kind::isTool(id)) && inRegion(p.region, cells, r, c);
        };
        const int placed = placeCells(p.count, o.mirror, draw, fits, [&](int r, int c, int) {
            at(cells, r, c) += add * uiLevelFile::ADD_ID_STEP;
        });
        if (placed < p.count) {
            fault = "room for " + std::to_string(placed) + " of " + std::to_string(p.count) + " '" + p.name +
                    "' in region " + p.region;
            return false;
        }
    }
    // Cells the designer set by hand, over what was drawn.
    for (const auto& cell : o.cells) {
        if (cell.row < 0 || cell.row >= N || cell.col < 0 || cell.col >= N ||
            !uiLevelFile::isValidCellCode(cell.code)) {
            fault = "--set needs a row and a column of 0 to 8 and a valid cell code";
            return false;
        }
        at(cells, cell.row, cell.col) = cell.code;
    }
    if (!o.colourMap.empty()) {
        std::vector<int> sorted = o.colourMap;
        std::sort(sorted.begin(), sorted.end());
        if (sorted != std::vector<int>{1, 2, 3, 4, 5, 6}) {
            fault = "the colour map must name each of the colours 1 to 6 once";
            return false;
        }
    }
    // Goals: a count of 0 asks for everything of that kind on the board.
    for (size_t i = 0; i < o.goals.size(); ++i) {
        const auto& g = o.goals[i];
        int goal = 0;
        Kind named;
        const auto [stem, n] = splitNumber(g.name);
        if (int add = overlayId(g.name); add && !(g.name[0] >= '0' && g.name[0] <= '9')) {
            goal = kind::overlayGoal(add);
        } else if (stem == "colour" && kind::isColour(n)) {
            goal = n;
        } else if (parseInteger(g.name, goal) && uiLevelFile::isValidGoalKind(goal) && goal != GOAL_EMPTY) {
            // a goal kind as the file writes it
        } else if (elementKind(g.name, named) && !named.perColour) {
            goal = kind::goalKindOf(named.base);
        } else if (elementKind(g.name, named) &&
                   (named.base == ELEMENT_COLOR_BLOCK - 1 || named.base == ELEMENT_COLOR_BOX - 1)) {
            // every colour block counts as the fixed block, every colour box as the box
            goal = kind::goalKindOf(named.base + 1);
        } else {
            fault = "unknown goal kind '" + g.name + "'";
            return false;
        }
        int count = g.count;
        if (count == 0) {
            count = reportsOnBoard(cells, goal);
            if (count == 0) {
                fault = "goal '" + g.name + "' has no count and the board holds none";
                return false;
            }
        }
        out.tasks[i] = {goal, count};
    }
    if (!o.colourMap.empty()) relabelColours(out, o.colourMap);
    level = out;
    return true;
}

// Expects a map that holds each of 1 to 6 once, as `generate` checks; entry 0 is the new number of
// colour 1. Each id is replaced once from its old value, so swaps such as 1 to 2 and 2 to 1 do not
// run into each other.
void LevelGenerator::relabelColours(LevelFileData& level, const std::vector<int>& colourMap) {
    const auto relabelled = [&](int id) {
        const int colour = kind::colourOf(id);
        // Colour 0 marks a kind without a colour, which keeps its id. Others keep their family:
        // with the map 4,1,5,2,6,3 the jewel of colour 2 becomes the jewel of colour 1.
        return colour == 0 ? id : kind::withColour(id, colourMap[static_cast<size_t>(colour - 1)]);
    };
    for (int& v : level.colorRow) {
        // Zeros are unused entries of the row and stay.
        if (v > 0) v = relabelled(v);
    }
    for (auto& row : level.cells) {
        for (int& code : row) {
            if (code == uiLevelFile::NO_CELL) continue;
            // The overlay is taken off, the bare id renamed and the overlay put back, as the
            // colour functions work on ids without one.
            const int add = uiLevelFile::addIdOf(code);
            code = add * uiLevelFile::ADD_ID_STEP + relabelled(uiLevelFile::colorIdOf(code));
        }
    }
    for (TaskData& task : level.tasks) {
        // Overlay goals name a bubble or lock, not a colour, and stay as they are.
        if (kind::isElementGoal(task.id)) task.id = relabelled(task.id);
    }
}

// Writes one array of arrays: the level number, the steps with the goals, the colour row and then
// the board from the top row down. `number` is passed separately because the level data does not
// hold it.
std::string LevelGenerator::toJson(const LevelFileData& level, int number) {
    const auto row = [](const auto& values) {
        std::string text = "[";
        for (size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::to_string(values[i]);
        return text + "]";
    };
    // Nine values: the steps, then a kind and a count for each of the four slots. Slot 1, for
    // example, lands at 3 and 4.
    std::array<int, 9> goalRow{};
    goalRow[0] = level.steps;
    for (size_t i = 0; i < 4; ++i) {
        goalRow[1 + 2 * i] = level.tasks[i].id;
        goalRow[2 + 2 * i] = level.tasks[i].num;
    }
    std::string text = "[\n  [" + std::to_string(number) + "],\n";
    text += "  " + row(goalRow) + ",\n";
    text += "  " + row(level.colorRow) + ",\n";
    for (size_t r = 0; r < level.cells.size(); ++r) {
        // The last row gets no comma, which JSON does not allow before a closing bracket.
        text += "  " + row(level.cells[r]) + (r + 1 < level.cells.size() ? ",\n" : "\n");
    }
    return text + "]\n";
}
