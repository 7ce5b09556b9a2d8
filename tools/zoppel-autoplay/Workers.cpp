#include "Workers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace autoplay {
namespace {

/// A task in the pipe: a level number and the policy to play it with.
constexpr int32_t kPolicySlots = 16;
int32_t taskOf(int level, Policy policy) {
    return level * kPolicySlots + static_cast<int32_t>(policy);
}

/// Writes all of `text` (a line below the pipe's atomic size, so lines of
/// several workers never mix).
bool writeAll(int fd, const std::string& text) {
    // write may take only part of the text, so the loop goes on from what is done and retries when
    // a signal interrupts it.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

/// The worker's loop: takes tasks from `tasks` until it is empty and answers
/// on `results` one line per task, "ok STUCK JSON" or "fault LEVEL TEXT",
/// after a line "play TASK WON TAPS STEPSLEFT STEPS COMPLETION" for each play
/// when the run keeps them.
[[noreturn]] void work(const RunOptions& options, int tasks, int results) {
    int code = 0;
    {
        LevelPlayer player(options.resources, options.engine);
        int32_t task = 0;
        while (read(tasks, &task, sizeof task) == static_cast<ssize_t>(sizeof task)) {
            const int level = task / kPolicySlots;
            const auto policy = static_cast<Policy>(task % kPolicySlots);
            LevelReport report;
            std::string fault;
            std::vector<std::string> lines;  // each written alone: a write below the pipe's atomic size
            if (playLevel(player, options, level, policy, report, fault)) {
                for (const PlayResult& p : report.each) {
                    char play[128];
                    std::snprintf(play, sizeof play, "play %d %d %d %d %d %.6f\n", static_cast<int>(task),
                                  p.won, p.taps, p.stepsLeft, p.steps, p.goalCompletion);
                    lines.push_back(play);
                }
                lines.push_back("ok " + std::to_string(report.stuck) + " " + toJsonLine(report) + "\n");
            } else {
                for (char& c : fault) c = c == '\n' ? ' ' : c;
                lines.push_back("fault " + std::to_string(level) + " " + fault.substr(0, 2000) + "\n");
                code = 1;
            }
            bool written = true;
            for (const std::string& line : lines) written = written && writeAll(results, line);
            if (!written) {
                code = 1;
                break;
            }
        }
    }
    // The game's statics belong to the parent's image too: leave without their destructors.
    _exit(code);
}

/// Tasks between two progress lines: about twenty lines over a run, and at
/// least every tenth task.
size_t linesEvery(size_t total) {
    return std::clamp<size_t>(total / 20, 1, 10);
}

void drawProgress(Progress progress, size_t done, size_t total) {
    if (progress == Progress::None) return;
    if (progress == Progress::Lines) {
        if (done == total || (done > 0 && done % linesEvery(total) == 0)) {
            std::fprintf(stderr, "zoppel-autoplay: %zu of %zu levels played\n", done, total);
        }
        return;
    }
    constexpr int kWidth = 40;
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu levels", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), done, total);
    std::fflush(stderr);
}

/// Reads one result line into `reports` (plays wait in `each` until the
/// report of their task comes); false with `fault` for a fault line.
bool takeLine(const std::string& line, Reports& reports, std::map<ReportKey, std::vector<PlayResult>>& each,
              std::string& fault) {
    if (line.compare(0, 5, "play ") == 0) {
        int task = 0, won = 0;
        PlayResult p;
        if (std::sscanf(line.c_str() + 5, "%d %d %d %d %d %lf", &task, &won, &p.taps, &p.stepsLeft, &p.steps,
                        &p.goalCompletion) != 6) {
            fault = "a worker answered a broken line: " + line;
            return false;
        }
        p.won = won != 0;
        each[{task / kPolicySlots, static_cast<Policy>(task % kPolicySlots)}].push_back(p);
        return true;
    }
    if (line.compare(0, 3, "ok ") == 0) {
        const size_t space = line.find(' ', 3);
        LevelReport report;
        if (space == std::string::npos || !fromJsonLine(line.substr(space + 1), report, fault)) {
            fault = "a worker answered a broken line: " + line;
            return false;
        }
        report.stuck = std::atoi(line.c_str() + 3);
        const ReportKey key{report.level, report.policy};
        report.each = std::move(each[key]);
        each.erase(key);
        reports[key] = report;
        return true;
    }
    if (line.compare(0, 6, "fault ") == 0) {
        const size_t space = line.find(' ', 6);
        fault = space == std::string::npos ? line.substr(6) : line.substr(space + 1);
        return false;
    }
    fault = "a worker answered a broken line: " + line;
    return false;
}

/// A level's plays of `policy` through `play(index, seed, result, fault)`,
/// summed up in `report`; false with `fault` naming the play that failed.
template <typename Play>
bool playEach(const RunOptions& options, int level, Policy policy, LevelReport& report, std::string& fault,
              Play play) {
    std::vector<PlayResult> plays;
    plays.reserve(static_cast<size_t>(options.plays));
    for (int i = 0; i < options.plays; ++i) {
        PlayResult result;
        if (!play(level - 1, playSeed(options.seed, level - 1, i), result, fault)) {
            fault += " (play " + std::to_string(i) + ")";
            return false;
        }
        plays.push_back(result);
    }
    report = summarise(level, policy, plays);
    if (options.each) report.each = std::move(plays);
    return true;
}

}  // namespace

bool playLevel(LevelPlayer& player, const RunOptions& options, int level, Policy policy, LevelReport& report,
               std::string& fault) {
    return playEach(options, level, policy, report, fault,
                    [&](int index, uint64_t seed, PlayResult& result, std::string& why) {
                        return player.play(index, seed, policy, result, why, options.search);
                    });
}

bool playLevel(const board::Level& tables, const RunOptions& options, int level, Policy policy,
               LevelReport& report, std::string& fault) {
    return playEach(options, level, policy, report, fault,
                    [&](int index, uint64_t seed, PlayResult& result, std::string& why) {
                        return playModel(tables, index, seed, policy, result, why, options.search);
                    });
}

namespace {

/// The model's run: the levels are read here, then threads take the tasks (a
/// level and a policy, the policies of a level one after another) one by one;
/// the first fault in the order of the tasks is the one told.
bool runLevelsOnModel(const RunOptions& options, Reports& reports, std::string& fault) {
    std::vector<board::Level> tables(options.levels.size());
    {
        LevelPlayer files(options.resources, Engine::Model);  // the resource folders
        for (size_t i = 0; i < tables.size(); ++i) {
            if (!loadModelLevel(options.levels[i] - 1, tables[i], fault)) return false;
        }
    }
    struct Task {
        size_t table;
        Policy policy;
        LevelReport report;
        std::string fault;
    };
    std::vector<Task> tasks;
    for (size_t i = 0; i < tables.size(); ++i) {
        for (Policy policy : options.policies) tasks.push_back({i, policy, {}, {}});
    }
    std::mutex lock;
    size_t next = 0, finished = 0;
    drawProgress(options.progress, 0, tasks.size());
    auto work = [&]() {
        for (;;) {
            size_t i;
            {
                std::lock_guard<std::mutex> hold(lock);
                if (next == tasks.size()) return;
                i = next++;
            }
            Task& t = tasks[i];
            playLevel(tables[t.table], options, options.levels[t.table], t.policy, t.report, t.fault);
            std::lock_guard<std::mutex> hold(lock);
            drawProgress(options.progress, ++finished, tasks.size());
        }
    };
    const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(tasks.size())));
    std::vector<std::thread> workers;
    for (int j = 1; j < jobs; ++j) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
    if (options.progress == Progress::Bar) std::fprintf(stderr, "\n");
    for (const Task& t : tasks) {
        if (!t.fault.empty()) {
            fault = t.fault;
            return false;
        }
        reports[{t.report.level, t.report.policy}] = t.report;
    }
    return true;
}

}  // namespace

bool runLevels(const RunOptions& options, Reports& reports, std::string& fault) {
    if (options.engine == Engine::Model) return runLevelsOnModel(options, reports, fault);
    int tasks[2], results[2];
    if (pipe(tasks) != 0 || pipe(results) != 0) {
        fault = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    // Every task goes into the task pipe before the workers start; a pipe
    // holds 16,384 of them. The policies of a level come one after another.
    size_t total = 0;
    for (int level : options.levels) {
        for (Policy policy : options.policies) {
            const int32_t v = taskOf(level, policy);
            if (write(tasks[1], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) {
                fault = "too many levels for one run";
                return false;
            }
            ++total;
        }
    }
    close(tasks[1]);
    std::fflush(nullptr);
    const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(total)));
    std::vector<pid_t> workers;
    for (int j = 0; j < jobs; ++j) {
        const pid_t pid = fork();
        if (pid < 0) {
            fault = std::string("cannot start a worker: ") + std::strerror(errno);
            break;
        }
        if (pid == 0) {
            close(results[0]);
            work(options, tasks[0], results[1]);
        }
        workers.push_back(pid);
    }
    close(tasks[0]);
    close(results[1]);
    // Lines come in as workers finish levels.
    std::string pending, firstFault = fault;
    std::map<ReportKey, std::vector<PlayResult>> each;
    char buffer[4096];
    size_t done = 0;
    drawProgress(options.progress, 0, total);
    for (;;) {
        const ssize_t n = read(results[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string lineFault;
            const bool play = pending.compare(0, 5, "play ") == 0;
            if (!takeLine(pending.substr(0, end), reports, each, lineFault) && firstFault.empty())
                firstFault = lineFault;
            pending.erase(0, end + 1);
            if (play) continue;
            ++done;
            drawProgress(options.progress, done, total);
        }
    }
    close(results[0]);
    if (options.progress == Progress::Bar) std::fprintf(stderr, "\n");
    for (pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (firstFault.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            firstFault = "a worker process ended abnormally";
        }
    }
    if (firstFault.empty() && reports.size() != total) firstFault = "levels went missing";
    fault = firstFault;
    return fault.empty();
}

}  // namespace autoplay
