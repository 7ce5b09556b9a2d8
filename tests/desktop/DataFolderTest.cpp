#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/DataFolder.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSaves = {"engine_ui_rms_db", "engine_ui_rms_v2_db"};
const char* const kLock = "saves.lock";

/// An environment of the variables given, no others.
Environment environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

/// Bytes of every value, zeros included, as a save file may hold.
std::string bytes(size_t size, unsigned seed) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 31 + seed) % 256);
    return text;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The folder's files but the lock file, which every start makes.
std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename() != kLock) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// The lines logged but the verbose one naming the folder in use.
std::vector<std::string> said(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
        if (line.rfind("saves: in ", 0) != 0) lines.push_back(line);
    }
    return lines;
}

/// A home, a temporary folder and the two save files' contents.
class DataFolderTest : public ::testing::Test {
protected:
    std::string home() const { return root_.path() + "home"; }
    std::string temporary() const { return root_.path() + "tmp/"; }
    std::string lasting() const { return home() + "/.local/share/zoppel/"; }
    Environment env() const { return environment({{"HOME", home()}, {"TMPDIR", root_.path() + "tmp"}}); }

    void SetUp() override {
        fs::create_directories(home());
        fs::create_directories(temporary());
    }
    std::string open(const std::string& chosen = "") const { return openDataFolder(request(chosen), env()); }
    static DataFolderRequest request(const std::string& chosen = "") {
        return DataFolderRequest{"zoppel", chosen, kSaves, kLock};
    }
    void putOld(const std::string& name, const std::string& content) const {
        root_.write("tmp/" + name, content);
    }

    test::TempDir root_;
    const std::string main_ = bytes(3697, 7);
    const std::string second_ = bytes(16000, 11);
};

}  // namespace

TEST(DataFolderRule, XdgDataHomeWhenAbsoluteElseTheHomesLocalShare) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string folder;
    };
    const Case cases[] = {
        {"xdg", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/zoppel/"},
        {"xdg_with_slash", {{"XDG_DATA_HOME", "/data/"}}, "/data/zoppel/"},
        {"home", {{"HOME", "/home/u"}}, "/home/u/.local/share/zoppel/"},
        {"empty_xdg", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/zoppel/"},
        {"relative_xdg_ignored",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/zoppel/"},
        {"relative_home", {{"HOME", "u"}}, ""},
        {"neither", {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(userDataFolder("zoppel", environment(c.env)), c.folder) << c.name;
    EXPECT_EQ(temporaryFolder(environment({{"TMPDIR", "/scratch"}})), "/scratch/");
    EXPECT_EQ(temporaryFolder(environment({{"TMPDIR", ""}})), "/tmp/");
    EXPECT_EQ(temporaryFolder(environment({})), "/tmp/");
}

TEST_F(DataFolderTest, TheUsersDataFolderIsMadeWithItsParentsForTheUserAlone) {
    LogCapture log;
    EXPECT_EQ(open(), lasting());
    struct stat info {};
    ASSERT_EQ(::stat(lasting().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((home() + "/.local").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Nothing to copy, all is well: the only line is the verbose one naming the folder.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"saves: in " + lasting()});
    EXPECT_EQ(open(), lasting());  // already there

    // Made open to others (by hand, or by an earlier build): closed again.
    ASSERT_EQ(::chmod(lasting().c_str(), 0755), 0);
    EXPECT_EQ(open(), lasting());
    ASSERT_EQ(::stat(lasting().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(DataFolderTest, ProgressInTheTemporaryFolderIsCopiedOverOnceByteForByte) {
    putOld("engine_ui_rms_db", main_);
    putOld("engine_ui_rms_v2_db", second_);
    {
        LogCapture log;
        EXPECT_EQ(open(), lasting());
        ASSERT_TRUE(
            log.contains("saves: copied engine_ui_rms_db and engine_ui_rms_v2_db from the temporary folder " +
                         temporary() + " to " + lasting()))
            << (log.lines().empty() ? "" : log.lines().front());
    }
    EXPECT_EQ(contentOf(lasting() + "engine_ui_rms_db"), main_);
    EXPECT_EQ(contentOf(lasting() + "engine_ui_rms_v2_db"), second_);
    EXPECT_EQ(listing(lasting()), kSaves);  // no copy left half-way
    for (const auto& name : kSaves) {
        struct stat info {};
        ASSERT_EQ(::stat((lasting() + name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name << " is the user's alone";
    }
    // The old files are left alone.
    EXPECT_EQ(contentOf(temporary() + "engine_ui_rms_db"), main_);
    EXPECT_EQ(contentOf(temporary() + "engine_ui_rms_v2_db"), second_);

    // Later progress in the temporary folder (an older build played) never
    // replaces the progress kept since.
    putOld("engine_ui_rms_db", bytes(3697, 99));
    LogCapture again;
    EXPECT_EQ(open(), lasting());
    EXPECT_FALSE(again.contains("copied"));
    EXPECT_EQ(contentOf(lasting() + "engine_ui_rms_db"), main_);
}

TEST_F(DataFolderTest, AHalfPairMovesOnlyIntoAnEmptyFolder) {
    // The lasting folder holds one of the files: nothing is copied, so the two
    // files there always come from the same player.
    fs::create_directories(lasting());
    root_.write("home/.local/share/zoppel/engine_ui_rms_v2_db", second_);
    putOld("engine_ui_rms_db", main_);
    putOld("engine_ui_rms_v2_db", bytes(16000, 3));
    LogCapture log;
    EXPECT_EQ(open(), lasting());
    EXPECT_FALSE(log.contains("copied"));
    EXPECT_EQ(listing(lasting()), std::vector<std::string>{"engine_ui_rms_v2_db"});
    EXPECT_EQ(contentOf(lasting() + "engine_ui_rms_v2_db"), second_);

    // The temporary folder holds one of them and the lasting folder none: that
    // one is copied (left behind, it would be out of reach once the game saves).
    test::TempDir other;
    const Environment env2 = environment({{"HOME", other.path() + "home"}, {"TMPDIR", temporary()}});
    fs::remove(temporary() + "engine_ui_rms_v2_db");
    LogCapture one;
    const std::string folder = openDataFolder(request(), env2);
    EXPECT_EQ(folder, other.path() + "home/.local/share/zoppel/");
    EXPECT_TRUE(one.contains("saves: copied engine_ui_rms_db from"));
    EXPECT_EQ(listing(folder), std::vector<std::string>{"engine_ui_rms_db"});
    EXPECT_EQ(contentOf(folder + "engine_ui_rms_db"), main_);
}

TEST_F(DataFolderTest, ACopyThatFailsLeavesTheNewFolderAsItWasAndPlaysOnTheOldProgress) {
    putOld("engine_ui_rms_db", main_);
    putOld("engine_ui_rms_v2_db", second_);
    // The second copy cannot be written: a folder stands where it would go.
    fs::create_directories(lasting() + "engine_ui_rms_v2_db.copying");
    LogCapture log;
    EXPECT_EQ(open(), temporary());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("saves: cannot copy the progress from the temporary folder " + temporary()),
              std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("engine_ui_rms_v2_db.copying: cannot create"), std::string::npos)
        << log.lines()[0];
    EXPECT_EQ(listing(lasting()), std::vector<std::string>{"engine_ui_rms_v2_db.copying"});
    EXPECT_EQ(contentOf(temporary() + "engine_ui_rms_db"), main_);

    // Once the fault is gone the copy is made.
    fs::remove(lasting() + "engine_ui_rms_v2_db.copying");
    EXPECT_EQ(open(), lasting());
    EXPECT_EQ(contentOf(lasting() + "engine_ui_rms_v2_db"), second_);
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeLeavesTheSavesInTheTemporaryFolderWithOneLine) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string said;
    };
    // A file where a folder would be: even the superuser cannot make it.
    const std::string file = root_.write("blocker", "not a folder");
    const Case cases[] = {
        {"xdg_is_a_file",
         {{"XDG_DATA_HOME", file}, {"TMPDIR", temporary()}},
         "saves: cannot make the folder " + file + "/zoppel/ (" + file + ": not a folder)"},
        {"below_a_file",
         {{"XDG_DATA_HOME", file + "/data"}, {"TMPDIR", temporary()}},
         "saves: cannot make the folder " + file + "/data/zoppel/ (" + file + ": not a folder)"},
        {"no_home", {{"TMPDIR", temporary()}}, "saves: neither XDG_DATA_HOME nor HOME names a folder"},
    };
    putOld("engine_ui_rms_db", main_);
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(openDataFolder(request(), environment(c.env)), temporary()) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(log.lines()[0].rfind(c.said, 0), 0u) << c.name << ": " << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("kept in the temporary folder " + temporary() + " this time"),
                  std::string::npos)
            << log.lines()[0];
    }
    EXPECT_EQ(contentOf(file), "not a folder");
}

TEST_F(DataFolderTest, AChosenFolderIsMadeAndUsedAsItIsWithoutCopying) {
    putOld("engine_ui_rms_db", main_);
    const std::string chosen = root_.path() + "chosen/saves";
    LogCapture log;
    EXPECT_EQ(open(chosen), chosen + "/");
    EXPECT_TRUE(listing(chosen).empty());
    EXPECT_FALSE(log.contains("copied"));
    EXPECT_FALSE(fs::exists(lasting()));  // the user's data folder is not touched

    // Relative to the current folder.
    const fs::path before = fs::current_path();
    fs::current_path(root_.path());
    const std::string relative = open("chosen/./other");
    fs::current_path(before);
    EXPECT_EQ(relative, root_.path() + "chosen/other/");
    EXPECT_TRUE(fs::is_directory(relative));

    // One that cannot be made: no folder at all (the game does not start).
    const std::string file = root_.write("blocker", "x");
    LogCapture refused;
    EXPECT_EQ(open(file), "");
    EXPECT_TRUE(
        refused.contains("saves: --data: cannot make the folder " + file + "/ (" + file + ": not a folder)"));
}

// --- a copy stopped half-way --------------------------------------------------

/// The lock another game on the folder holds.
class OtherGame {
public:
    explicit OtherGame(const std::string& folder) {
        fs::create_directories(folder);
        fd_ = ::open((folder + kLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherGame() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

/// A copy that the watcher stops dead after its `stop`-th step, as a crash would.
struct StoppedCopy {
    FilesCopied result;
    bool stopped = false;
    CopyStep step = CopyStep::CopyWritten;
};

StoppedCopy copyStoppedAfter(int stop, const std::string& from, const std::string& to) {
    StoppedCopy copy;
    int steps = 0;
    const CopyOptions options{kLock, [&](CopyStep step, const std::string&) {
                                  if (++steps < stop) return true;
                                  copy.stopped = true;
                                  copy.step = step;
                                  return false;
                              }};
    copy.result = copyFilesOnce(from, to, kSaves, options);
    return copy;
}

TEST_F(DataFolderTest, ACopyStoppedAfterAnyStepIsMadeWholeByTheNextStart) {
    putOld("engine_ui_rms_db", main_);
    putOld("engine_ui_rms_v2_db", second_);
    // What the next start says: a copy stopped before the mark is made anew,
    // one stopped after it is finished, one stopped after the mark's removal is done.
    const std::map<CopyStep, std::string> said = {{CopyStep::CopyWritten, "saves: copied"},
                                                  {CopyStep::Marked, "saves: finished copying"},
                                                  {CopyStep::Placed, "saves: finished copying"},
                                                  {CopyStep::Unmarked, ""}};
    std::set<CopyStep> stoppedAt;
    for (int stop = 1;; ++stop) {
        SCOPED_TRACE("stopped after step " + std::to_string(stop));
        test::TempDir user;
        const std::string folder = user.path() + ".local/share/zoppel/";
        fs::create_directories(folder);
        const StoppedCopy first = copyStoppedAfter(stop, temporary(), folder);
        if (!first.stopped) {
            EXPECT_EQ(first.result.outcome, FilesCopied::Outcome::Copied);
            break;
        }
        stoppedAt.insert(first.step);
        // One save file in place and not the other only ever with the mark beside it.
        const auto there = listing(folder);
        const bool one = std::count(there.begin(), there.end(), "engine_ui_rms_db") +
                             std::count(there.begin(), there.end(), "engine_ui_rms_v2_db") ==
                         1;
        if (one) {
            EXPECT_TRUE(fs::exists(folder + COPY_MARK_FILE));
        }

        LogCapture log;
        const Environment next = environment({{"HOME", user.path()}, {"TMPDIR", temporary()}});
        EXPECT_EQ(openDataFolder(request(), next), folder);
        EXPECT_EQ(contentOf(folder + "engine_ui_rms_db"), main_);
        EXPECT_EQ(contentOf(folder + "engine_ui_rms_v2_db"), second_);
        EXPECT_EQ(listing(folder), kSaves);
        const std::string& line = said.at(first.step);
        if (line.empty()) {
            EXPECT_FALSE(log.contains("saves: c") || log.contains("saves: f"));
        } else {
            EXPECT_TRUE(log.contains(line)) << (log.lines().empty() ? "" : log.lines().front());
        }
    }
    EXPECT_EQ(stoppedAt.size(), said.size()) << "every kind of step was stopped after";
}

TEST_F(DataFolderTest, AHalfDoneCopyIsFinishedFromTheSourceAndFromItsCopiesWhenTheSourceIsGone) {
    // Stopped with the main file in place and the second beside its place (the
    // start that stopped there could also have played on, saving into the
    // temporary folder, after a rename failed).
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        std::string main;
    };
    const std::string newer = bytes(3697, 42);
    const Case cases[] = {
        {"the source, newer", [&] { putOld("engine_ui_rms_db", newer); }, newer},
        {"the copies, the source gone",
         [&] {
             fs::remove(temporary() + "engine_ui_rms_db");
             fs::remove(temporary() + "engine_ui_rms_v2_db");
         },
         main_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putOld("engine_ui_rms_db", main_);
        putOld("engine_ui_rms_v2_db", second_);
        test::TempDir user;
        const std::string folder = user.path();
        // Two copies written, the mark, one placed.
        const StoppedCopy first = copyStoppedAfter(4, temporary(), folder);
        ASSERT_TRUE(first.stopped);
        ASSERT_EQ(first.step, CopyStep::Placed);
        ASSERT_EQ(listing(folder), (std::vector<std::string>{"engine_ui_rms_db",
                                                             "engine_ui_rms_v2_db.copying", COPY_MARK_FILE}));
        c.meanwhile();
        const FilesCopied next = copyFilesOnce(temporary(), folder, kSaves, {kLock, {}});
        EXPECT_EQ(next.outcome, FilesCopied::Outcome::Finished);
        EXPECT_EQ(contentOf(folder + "engine_ui_rms_db"), c.main);
        EXPECT_EQ(contentOf(folder + "engine_ui_rms_v2_db"), second_);
        EXPECT_EQ(listing(folder), kSaves);
    }
}

TEST_F(DataFolderTest, CopiesLeftWithoutTheMarkAreWithdrawnAndTheCopyMadeAnew) {
    putOld("engine_ui_rms_db", main_);
    putOld("engine_ui_rms_v2_db", second_);
    // A crash while the second copy was written: cut short, no mark.
    root_.write("home/.local/share/zoppel/engine_ui_rms_db.copying", main_);
    root_.write("home/.local/share/zoppel/engine_ui_rms_v2_db.copying", second_.substr(0, 100));
    EXPECT_EQ(open(), lasting());
    EXPECT_EQ(contentOf(lasting() + "engine_ui_rms_v2_db"), second_);
    EXPECT_EQ(listing(lasting()), kSaves);
}

TEST_F(DataFolderTest, NothingIsCopiedWhileAnotherGameHoldsTheFolder) {
    putOld("engine_ui_rms_db", main_);
    {
        OtherGame other(lasting());
        ASSERT_TRUE(other.locked());
        // That game copies or has copied; this one plays without saving (it finds the lock too).
        EXPECT_EQ(open(), lasting());
        EXPECT_TRUE(listing(lasting()).empty());
    }
    EXPECT_EQ(open(), lasting());
    EXPECT_EQ(contentOf(lasting() + "engine_ui_rms_db"), main_);
}

TEST_F(DataFolderTest, OnlyTheUsersOwnRegularFilesAreAdopted) {
    const std::string system = root_.write("system/passwd", "root:x:0:0");
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> make;  // false: cannot be made here
        const char* reason;
    };
    const Case cases[] = {
        {"a link to another file",
         [&](const std::string& p) { return ::symlink(system.c_str(), p.c_str()) == 0; }, "a link"},
        {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "not a regular file"},
        {"a folder", [](const std::string& p) { return fs::create_directory(p); }, "not a regular file"},
        {"another user's file",
         [](const std::string& p) {
             std::ofstream(p) << std::string(16000, 'x');
             return ::geteuid() == 0 && ::chown(p.c_str(), 4321, 4321) == 0;
         },
         "another user's"},
        {"far longer than a save",
         [](const std::string& p) {
             std::ofstream(p) << std::string(2 * 1024 * 1024, 'x');
             return true;
         },
         "longer than any save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp, user;
        const Environment env = environment({{"HOME", user.path()}, {"TMPDIR", tmp.path()}});
        const std::string folder = user.path() + ".local/share/zoppel/";
        tmp.write("engine_ui_rms_db", main_);
        if (!c.make(tmp.path() + "engine_ui_rms_v2_db")) {
            std::printf("skipped %s: cannot be made by this user\n", c.name);
            continue;
        }
        LogCapture log;
        EXPECT_EQ(openDataFolder(request(), env), folder);
        EXPECT_EQ(listing(folder), std::vector<std::string>{"engine_ui_rms_db"});
        EXPECT_EQ(said(log),
                  std::vector<std::string>{"saves: copied engine_ui_rms_db from the temporary folder " +
                                           tmp.path() + " to " + folder +
                                           ", where the progress is kept from now on (the old files "
                                           "are left as they were) (left there: " +
                                           tmp.path() + "engine_ui_rms_v2_db: " + c.reason + ")"});
    }
    EXPECT_EQ(contentOf(system), "root:x:0:0");

    // Neither file may be adopted: nothing copied, said in one line.
    test::TempDir tmp, user;
    ASSERT_EQ(::symlink(system.c_str(), (tmp.path() + "engine_ui_rms_db").c_str()), 0);
    LogCapture log;
    EXPECT_EQ(openDataFolder(request(), environment({{"HOME", user.path()}, {"TMPDIR", tmp.path()}})),
              user.path() + ".local/share/zoppel/");
    EXPECT_EQ(said(log),
              std::vector<std::string>{"saves: nothing copied from the temporary folder " + tmp.path() +
                                       ": " + tmp.path() + "engine_ui_rms_db: a link"});
}
