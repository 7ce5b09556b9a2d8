/*
 * Sums up the plays of one level and policy as a set of figures and turns these into text and
 * back. summarise builds a report from the plays; toJsonLine writes it as one line, and
 * fromJsonLine reads such a line with strict checks, so both must agree on the keys. The figures
 * stuck and each are not in that line and have to travel apart from it. Optional figures without a
 * value become null in JSON and a dash in the table.
 */
#include "Report.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

namespace autoplay {
namespace {

/// Figures are written with four decimals, so that a report read back and
/// written again is the same text.
std::string number(double v) {
    // Rounding loses digits: 1/3 becomes 0.3333, and a report read back from its line holds just
    // that.
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

}  // namespace

// Wins and losses are summed apart because the means divide by different counts: stars, steps left
// and slack by the wins, goal completion by the losses. The plays are not stored in the report
// here; playEach does that when the run keeps them.
LevelReport summarise(int level, Policy policy, const std::vector<PlayResult>& plays) {
    LevelReport r;
    r.level = level;
    r.policy = policy;
    r.plays = static_cast<int>(plays.size());
    // Without plays the win rate would divide by zero and ranked would have no first entry, so the
    // defaults stay.
    if (plays.empty()) return r;
    int wins = 0, stars = 0, steps = 0, losses = 0;
    double completion = 0, slack = 0;
    std::vector<int> ranked;  // steps left, a loss below every win
    for (const PlayResult& p : plays) {
        if (p.won) {
            ++wins;
            stars += p.stars;
            steps += p.stepsLeft;
            // The added one ranks a win with no steps left (1) above a loss (0); the sum below
            // takes it off again.
            ranked.push_back(p.stepsLeft + 1);
            if (!r.minTapsToWin || p.taps < *r.minTapsToWin) r.minTapsToWin = p.taps;
            // A win with 5 of 20 steps left adds 0.25; a play without steps adds 0 and avoids
            // dividing by zero.
            slack += p.steps > 0 ? static_cast<double>(p.stepsLeft) / p.steps : 0.0;
        } else {
            ++losses;
            completion += p.goalCompletion;
            ranked.push_back(0);
        }
        r.stuck += p.stuck;
    }
    r.winRate = static_cast<double>(wins) / r.plays;
    if (wins) {
        r.meanStars = static_cast<double>(stars) / wins;
        r.meanStepsLeft = static_cast<double>(steps) / wins;
        r.slack = slack / wins;
    }
    // Stays unset without a loss, so that it is written as null and not mistaken for a completion
    // of 0.
    if (losses) r.lossGoalCompletion = completion / losses;
    std::sort(ranked.rbegin(), ranked.rend());
    // Rounds up, with at least one play: 30 plays give 1.5 and so the best 2. The result is never
    // above the number of plays, which keeps the index into ranked in range.
    const size_t best = std::max<size_t>(1, static_cast<size_t>(std::ceil(0.05 * r.plays)));
    int bestSteps = 0;
    // The ranks 4, 1 and 0 count as 3, 0 and 0 steps; the maximum keeps a loss from counting as
    // -1.
    for (size_t i = 0; i < best; ++i) bestSteps += std::max(0, ranked[i] - 1);
    r.top5StepsLeft = static_cast<double>(bestSteps) / static_cast<double>(best);
    return r;
}

std::string toJsonLine(const LevelReport& r) {
    return "{\"level\": " + std::to_string(r.level) + ", \"plays\": " + std::to_string(r.plays) +
           ", \"winRate\": " + number(r.winRate) + ", \"meanStars\": " + number(r.meanStars) +
           ", \"meanStepsLeft\": " + number(r.meanStepsLeft) +
           ", \"top5StepsLeft\": " + number(r.top5StepsLeft) +
           ", \"lossGoalCompletion\": " + (r.lossGoalCompletion ? number(*r.lossGoalCompletion) : "null") +
           ", \"minTapsToWin\": " + (r.minTapsToWin ? std::to_string(*r.minTapsToWin) : "null") +
           ", \"slack\": " + (r.slack ? number(*r.slack) : "null") + ", \"policy\": \"" +
           policyName(r.policy) + "\"}";
}

// The report is written only after the last check, so a refused line leaves it as it was and sets
// only the fault.
bool fromJsonLine(const std::string& line, LevelReport& r, std::string& fault) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        fault = "not a JSON object";
        return false;
    }
    static const char* keys[] = {"level",
                                 "plays",
                                 "winRate",
                                 "meanStars",
                                 "meanStepsLeft",
                                 "top5StepsLeft",
                                 "lossGoalCompletion",
                                 "minTapsToWin",
                                 "slack",
                                 "policy"};
    // Works together with the search for each key below: ten members with one key twice must lack
    // another, so extra, repeated and missing keys are all refused.
    if (doc.MemberCount() != std::size(keys)) {
        fault =
            "a report line has exactly the keys level, plays, winRate, meanStars, meanStepsLeft, "
            "top5StepsLeft, lossGoalCompletion, minTapsToWin, slack and policy";
        return false;
    }
    for (const char* key : keys) {
        if (!doc.HasMember(key)) {
            fault = std::string("the key \"") + key + "\" is missing";
            return false;
        }
        const std::string name = key;
        const auto& v = doc[key];
        if (name == "policy") continue;
        // These are the figures summarise can leave unset; a null in any other number is refused.
        const bool nullable = name == "lossGoalCompletion" || name == "minTapsToWin" || name == "slack";
        if (!v.IsNumber() && !(nullable && v.IsNull())) {
            fault = std::string("\"") + key + "\" is not a number";
            return false;
        }
    }
    Policy policy;
    if (!doc["policy"].IsString() || !policyByName(doc["policy"].GetString(), policy)) {
        fault = "\"policy\" is not the name of a policy";
        return false;
    }
    // The loop above accepts any number, such as 7.5, but GetInt below needs one that is an int.
    if (!doc["minTapsToWin"].IsNull() && !doc["minTapsToWin"].IsInt()) {
        fault = "\"minTapsToWin\" is a whole number";
        return false;
    }
    if (!doc["level"].IsInt() || !doc["plays"].IsInt() || doc["level"].GetInt() < 1 ||
        doc["plays"].GetInt() < 0) {
        fault = "\"level\" and \"plays\" are whole numbers (level 1 or more)";
        return false;
    }
    // Starting afresh also clears stuck and each, which the line does not carry; takeLine fills
    // them in afterwards.
    r = LevelReport{};
    r.level = doc["level"].GetInt();
    r.policy = policy;
    r.plays = doc["plays"].GetInt();
    r.winRate = doc["winRate"].GetDouble();
    r.meanStars = doc["meanStars"].GetDouble();
    r.meanStepsLeft = doc["meanStepsLeft"].GetDouble();
    r.top5StepsLeft = doc["top5StepsLeft"].GetDouble();
    if (!doc["lossGoalCompletion"].IsNull()) r.lossGoalCompletion = doc["lossGoalCompletion"].GetDouble();
    if (!doc["minTapsToWin"].IsNull()) r.minTapsToWin = doc["minTapsToWin"].GetInt();
    if (!doc["slack"].IsNull()) r.slack = doc["slack"].GetDouble();
    return true;
}

// The index must lie within the kept plays; that list is empty unless the run keeps them.
std::string toPlayLine(const LevelReport& r, int play) {
    const PlayResult& p = r.each[static_cast<size_t>(play)];
    return "{\"level\": " + std::to_string(r.level) + ", \"policy\": \"" + policyName(r.policy) +
           "\", \"play\": " + std::to_string(play) + ", \"won\": " + (p.won ? "true" : "false") +
           ", \"taps\": " + std::to_string(p.taps) + ", \"stepsLeft\": " + std::to_string(p.stepsLeft) +
           ", \"steps\": " + std::to_string(p.steps) + ", \"goalCompletion\": " + number(p.goalCompletion) +
           "}";
}

std::string toTable(const Reports& reports) {
    std::string out =
        "level  policy  plays  win rate  stars  steps left  best 5 %  min taps  slack  goals on loss\n";
    char row[200];
    for (const auto& [key, r] : reports) {
        // Cuts the text and does not round it: 0.8750 shows as 0.87.
        const std::string loss = r.lossGoalCompletion ? number(*r.lossGoalCompletion).substr(0, 4) : "-";
        const std::string taps = r.minTapsToWin ? std::to_string(*r.minTapsToWin) : "-";
        char slack[16] = "-";
        if (r.slack) std::snprintf(slack, sizeof slack, "%.0f %%", 100.0 * *r.slack);
        std::snprintf(row, sizeof row, "%5d  %-6s  %5d  %6.1f %%  %5.2f  %10.2f  %8.2f  %8s  %5s  %13s\n",
                      key.first, policyName(r.policy), r.plays, 100.0 * r.winRate, r.meanStars,
                      r.meanStepsLeft, r.top5StepsLeft, taps.c_str(), slack, loss.c_str());
        out += row;
    }
    return out;
}

}  // namespace autoplay
