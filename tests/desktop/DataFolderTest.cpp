#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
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

std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
    std::string open(const std::string& chosen = "") const {
        DataFolderRequest request{"zoppel", chosen, kSaves};
        return openDataFolder(request, env());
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
    const std::string folder = openDataFolder({"zoppel", "", kSaves}, env2);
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
        EXPECT_EQ(openDataFolder({"zoppel", "", kSaves}, environment(c.env)), temporary()) << c.name;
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
