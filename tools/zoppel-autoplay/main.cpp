// zoppel-autoplay: plays levels with the real game and reports how hard they are.
//
//   zoppel-autoplay [--levels 1-200] [--plays N] [--policy NAME[,NAME...]] [--seed N]
//                   [--engine model|scene] [--jobs N] [--shard I/N] [--json | --each] [--res DIR]
//   zoppel-autoplay merge [--json] FILE...
//
// See docs/LEVELS.md.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "Workers.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

// Runs an automatic player over a list of levels and prints how each level fared under each
// policy. The entry point either hands over to merge, which joins JSON reports written earlier, or
// turns its arguments into one RunOptions, cuts the level list down to its shard and lets
// runLevels fill the reports. Both paths end in print, except that per-play lines are written by
// main itself. Results go to standard output while faults and warnings go to standard error, so
// the output of a run can be saved and later merged.
const char* kUsage =
    "usage: zoppel-autoplay [OPTIONS]\n"
    "       zoppel-autoplay merge [--json] FILE...\n"
    "Plays levels with the game's rules, headless, and reports per level and policy: plays, win\n"
    "rate, mean stars and steps left of the wins, steps left of the best 5 %% of plays, the\n"
    "fewest taps of a win, the share of steps left in wins (slack), and goal completion of\n"
    "the losses.\n"
    "  --levels LIST     level numbers, e.g. 1-200 or 1,5,9-12 (default 1-200)\n"
    "  --plays N         plays per level (default 100)\n"
    "  --policy LIST     policies, comma-separated: random, greedy, player, goal, search\n"
    "                    (default player); each level is played with each\n"
    "  --budget N        rollouts a decision of the search policy (default %d)\n"
    "  --seed N          seed of the run (default 1): the same seed gives the same report\n"
    "  --engine NAME     model (the board's rules alone, the default) or scene (the level\n"
    "                    scene on the headless backend): the same plays and the same report\n"
    "  --jobs N          workers, threads on the model and processes on the scene (default:\n"
    "                    the processors this process may use, less one; %d here)\n"
    "  --shard I/N       only every N-th level of the list, starting with its I-th (1 to N)\n"
    "  --json            one JSON line per level instead of the table\n"
    "  --each            one JSON line per play instead of the report (for tuning)\n"
    "  --res DIR         a resource folder searched before res/ (levels under DIR/map/)\n"
    "merge combines the --json outputs of shards into one report.\n"
    "Progress goes to standard error: a bar on a terminal, else a line every few levels.\n"
    "Exit codes: 0; 1 when a level cannot be played or a file to merge cannot be read\n"
    "or holds a broken line; 2 for a bad option.\n";

/// Worker processes when --jobs is not given: the processors this process may
/// run on (its affinity, as taskset or a batch engine sets it) less one for
/// the rest of the machine, and at least one.
int defaultJobs() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // A failed call counts as 0 processors, which sends the next line to sysconf; that counts the
    // processors online, whatever the affinity.
    int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (processors <= 0) processors = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    // The lower bound also covers sysconf's -1 on failure: 8 processors give 7 workers, while 1,
    // or a failure, gives 1.
    return std::max(1, processors - 1);
}

// kUsage is a printf format whose two %d take the search budget and the worker count in that
// order, so a literal percent sign in the text has to be written twice.
void printUsage(FILE* to) {
    std::fprintf(to, kUsage, autoplay::kDefaultSearchBudget, defaultJobs());
}

// Returns the exit code for a bad option, so that a caller can report and leave with a single
// return statement.
int usage(const std::string& message) {
    std::fprintf(stderr, "zoppel-autoplay: %s\n(zoppel-autoplay --help lists the options)\n",
                 message.c_str());
    return 2;
}

// Takes the whole text or fails: "12x" stops at the x and is refused, though value has been
// overwritten by then. The empty text needs its own test, since strtoll would stop at its
// terminator and let it pass as 0. Numbers too large are clamped by strtoll, not reported, so a
// caller that needs a bound checks it itself.
bool toInt(const std::string& text, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0';
}

/// "1-200", "3", "1,5,9-12" -> level numbers in order, each once.
bool parseLevels(const std::string& text, std::vector<int>& levels) {
    // The list keeps the order of the text, not numeric order: "5,1-6" gives 5, 1, 2, 3, 4, 6. The
    // set is there only to drop repeats.
    levels.clear();
    std::set<int> seen;
    size_t start = 0;
    // The test is <= so that a trailing comma still yields a last, empty item, which toInt
    // refuses: "1," is an error, as are "1,,3" and the empty text.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = item.find('-');
        long long from = 0, to = 0;
        // A dash in first place leaves nothing before it, so "-5" fails here instead of being read
        // as a negative number.
        if (dash == std::string::npos ? !toInt(item, from) : !toInt(item.substr(0, dash), from)) return false;
        to = from;
        if (dash != std::string::npos && !toInt(item.substr(dash + 1), to)) return false;
        // Checked before the range is expanded: it bounds the loop below and makes the casts to
        // int lossless.
        if (from < 1 || to < from || to > 100000) return false;
        for (long long l = from; l <= to; ++l) {
            if (seen.insert(static_cast<int>(l)).second) levels.push_back(static_cast<int>(l));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !levels.empty();
}

/// "player,goal" -> the policies in the order given, each once.
bool parsePolicies(const std::string& text, std::vector<autoplay::Policy>& policies) {
    // The old contents go first, so a --policy option replaces the default policy instead of
    // adding to it, and the last of several such options wins.
    policies.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        autoplay::Policy policy;
        if (!autoplay::policyByName(text.substr(start, comma == std::string::npos ? comma : comma - start),
                                    policy))
            return false;
        if (std::find(policies.begin(), policies.end(), policy) == policies.end()) policies.push_back(policy);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// The table is made from all reports at once, while JSON is written as one independent line per
// report, the form that merge reads back.
void print(const autoplay::Reports& reports, bool json) {
    if (json) {
        for (const auto& entry : reports) std::printf("%s\n", autoplay::toJsonLine(entry.second).c_str());
    } else {
        std::fputs(autoplay::toTable(reports).c_str(), stdout);
    }
}

// Gets the arguments after the word merge. Nothing is printed until all files have been read, so a
// fault in the last one leaves no partial report on standard output. Reports are collected, not
// added up: a level and policy that turns up twice is an error, not a larger sample.
int merge(int argc, char** argv) {
    bool json = false;
    autoplay::Reports reports;
    // Remembers which file each report came from, for the message about duplicates.
    std::map<autoplay::ReportKey, std::string> from;
    int files = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            json = true;
            continue;
        }
        // A lone "-" is not taken for an option but opened as a file of that name.
        if (arg.size() > 1 && arg[0] == '-') return usage("merge: unknown option '" + arg + "'");
        std::ifstream in(arg);
        if (!in) {
            std::fprintf(stderr, "zoppel-autoplay: cannot read %s\n", arg.c_str());
            return 1;
        }
        ++files;
        std::string line;
        // The count includes blank lines, so the number in a message matches what an editor shows.
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            autoplay::LevelReport report;
            std::string fault;
            if (!autoplay::fromJsonLine(line, report, fault)) {
                std::fprintf(stderr, "zoppel-autoplay: %s, line %d: %s\n", arg.c_str(), number,
                             fault.c_str());
                return 1;
            }
            const autoplay::ReportKey key{report.level, report.policy};
            // This also catches a repeat within one file; the message then names that file twice.
            if (from.count(key)) {
                std::fprintf(stderr, "zoppel-autoplay: level %d (%s) is in both %s and %s\n", report.level,
                             autoplay::policyName(report.policy), from[key].c_str(), arg.c_str());
                return 1;
            }
            from[key] = arg;
            reports[key] = report;
        }
    }
    if (!files) return usage("merge needs the files to merge");
    print(reports, json);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before any option is read, so merge is recognised only as the first argument.
    if (argc >= 2 && std::string(argv[1]) == "merge") return merge(argc - 2, argv + 2);
    autoplay::RunOptions options;
    parseLevels("1-200", options.levels);
    bool json = false;
    // Shard 1 of 1 keeps the whole list, so a run without --shard needs no special case below.
    long long shard = 1, shards = 1;
    options.jobs = defaultJobs();
    // The options that take a value. A new one needs its name here and a branch of its own below,
    // because the last branch takes whatever is left to be --res.
    static const std::set<std::string> kValued = {"--levels", "--plays", "--policy", "--seed",  "--jobs",
                                                  "--shard",  "--res",   "--engine", "--budget"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (arg == "--json") {
            json = true;
            continue;
        }
        if (arg == "--each") {
            options.each = true;
            continue;
        }
        if (!kValued.count(arg)) {
            if (arg.size() > 1 && arg[0] == '-') return usage("unknown option '" + arg + "'");
            return usage("unexpected argument '" + arg + "' (levels are chosen with --levels)");
        }
        if (i + 1 >= argc) return usage(arg + " needs a value");
        // The next argument is taken as it stands, even when it looks like an option: "--seed
        // --json" fails with "--json" as a bad seed.
        const std::string value = argv[++i];
        long long n = 0;
        if (arg == "--levels") {
            if (!parseLevels(value, options.levels))
                return usage("--levels needs level numbers such as 1-200 or 1,5,9-12, not '" + value + "'");
        } else if (arg == "--plays") {
            if (!toInt(value, n) || n < 1 || n > 10000000)
                return usage("--plays needs a whole number from 1 to 10000000, not '" + value + "'");
            options.plays = static_cast<int>(n);
        } else if (arg == "--policy") {
            if (!parsePolicies(value, options.policies)) {
                return usage("--policy takes random, greedy, player, goal or search, comma-separated, not '" +
                             value + "'");
            }
        } else if (arg == "--engine") {
            if (!autoplay::engineByName(value, options.engine)) {
                return usage("--engine is model or scene, not '" + value + "'");
            }
        } else if (arg == "--budget") {
            if (!toInt(value, n) || n < 0 || n > 100000)
                return usage("--budget needs a whole number from 0 to 100000, not '" + value + "'");
            options.search.budget = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!toInt(value, n) || n < 0)
                return usage("--seed needs a whole number of 0 or more, not '" + value + "'");
            options.seed = static_cast<uint64_t>(n);
        } else if (arg == "--jobs") {
            if (!toInt(value, n) || n < 1 || n > 256)
                return usage("--jobs needs a whole number from 1 to 256, not '" + value + "'");
            options.jobs = static_cast<int>(n);
        } else if (arg == "--shard") {
            const size_t slash = value.find('/');
            if (slash == std::string::npos || !toInt(value.substr(0, slash), shard) ||
                !toInt(value.substr(slash + 1), shards) || shards < 1 || shard < 1 || shard > shards) {
                return usage("--shard needs I/N with 1 <= I <= N, not '" + value + "'");
            }
        } else {
            // Checked here: a folder that is not there would find no level and say only that.
            struct stat info {};
            if (::stat(value.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
                return usage("--res needs a folder, and '" + value + "' is none");
            options.resources = value;
        }
    }
    // Can be checked only after the loop, since --policy and --engine may come in either order.
    if (options.engine != autoplay::Engine::Model &&
        std::find(options.policies.begin(), options.policies.end(), autoplay::Policy::Search) !=
            options.policies.end())
        return usage("the search policy plays on the model only (--engine model)");
    // A shard keeps every N-th level of the list, starting with its I-th.
    std::vector<int> mine;
    // With levels 1-200 and --shard 2/8, the indexes 1, 9, 17 and so on are kept, which are levels
    // 2, 10, 18. The indexes of the N shards never overlap and together cover the list, so shards
    // run with the same list and policies can be merged without duplicates.
    for (size_t i = 0; i < options.levels.size(); ++i) {
        if (static_cast<long long>(i % static_cast<size_t>(shards)) == shard - 1)
            mine.push_back(options.levels[i]);
    }
    options.levels = mine;
    autoplay::Reports reports;
    // With more shards than levels a shard can be left with nothing; it then skips the run and
    // ends with code 0 and empty reports.
    if (!options.levels.empty()) {
        // Resources come from the folder holding res/: the source tree unless
        // ZOPPEL_ASSET_ROOT names another.
        const char* root = std::getenv("ZOPPEL_ASSET_ROOT");
        // A variable that is set but empty counts as not set. The root has to be in place before
        // runLevels starts.
        engine::Files::instance().setAssetRoot(root && *root ? root : ZOPPEL_DEFAULT_ASSET_ROOT);
        // Standard error is what is tested, so the bar still appears when the report itself is
        // redirected to a file.
        options.progress = isatty(STDERR_FILENO) == 1 ? autoplay::Progress::Bar : autoplay::Progress::Lines;
        std::string fault;
        if (!autoplay::runLevels(options, reports, fault)) {
            std::fprintf(stderr, "zoppel-autoplay: %s\n", fault.c_str());
            return 1;
        }
    }
    // Only a warning: it leaves both the report and the exit code as they are.
    for (const auto& [key, r] : reports) {
        if (r.stuck) {
            std::fprintf(stderr,
                         "zoppel-autoplay: level %d (%s): %d of %d plays lost on a board without a move\n",
                         key.first, autoplay::policyName(r.policy), r.stuck, r.plays);
        }
    }
    // Takes precedence over --json, since it returns before print is reached. The lists it walks
    // hold plays because the same flag went to runLevels in the options.
    if (options.each) {
        for (const auto& entry : reports) {
            for (size_t i = 0; i < entry.second.each.size(); ++i)
                std::printf("%s\n", autoplay::toPlayLine(entry.second, static_cast<int>(i)).c_str());
        }
        return 0;
    }
    print(reports, json);
    return 0;
}
