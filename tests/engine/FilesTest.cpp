/*
 * Checks how file names are resolved and read, and what happens to logged lines on their way to
 * captures and standard error. The lookup test works on the shared Files instance over a temporary
 * tree, whereas the size and type test calls the static reader with full paths. Settings that
 * outlive a test, such as the asset root and the verbose flag, are put back by the test that
 * changes them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using engine::Files;

TEST(Files, SearchPathsInOrderThenRoot) {
    test::TempDir dir;
    dir.write("a/x.txt", "from a");
    dir.write("b/x.txt", "from b");
    dir.write("b/y.txt", "only b");
    dir.write("z.txt", "root");
    Files& files = Files::instance();
    // The root and paths belong to the shared instance, so they are saved before the first change
    // and restored at the end; otherwise later tests would search this temporary directory.
    const auto savedRoot = files.assetRoot();
    const auto savedPaths = files.searchPaths();
    files.setAssetRoot(dir.path());
    files.clearSearchPaths();
    files.addSearchPath("a");
    files.addSearchPath("b");

    EXPECT_EQ(*files.readText("x.txt"), "from a");
    EXPECT_EQ(*files.readText("y.txt"), "only b");
    EXPECT_EQ(*files.readText("z.txt"), "root");
    // x.txt was already found in a, so this also shows that an earlier result does not survive a
    // change of the search order.
    files.addSearchPathFront("b");
    EXPECT_EQ(*files.readText("x.txt"), "from b");

    engine::LogCapture capture;
    EXPECT_FALSE(files.exists("missing.txt"));
    EXPECT_FALSE(files.readText("missing.txt").has_value());
    EXPECT_TRUE(capture.contains("missing.txt"));
    // A name not found is looked up again: a file that appears later is found.
    dir.write("a/missing.txt", "now here");
    EXPECT_EQ(*files.readText("missing.txt"), "now here");

    files.setAssetRoot(savedRoot);
    files.clearSearchPaths();
    // Appending in the saved order restores the same precedence, because the first match wins.
    for (const auto& p : savedPaths) files.addSearchPath(p);
}

TEST(Files, OnlyRegularFilesOfBoundedSizeAreRead) {
    // Each case returns at once: a FIFO does not wait for a writer, the zero
    // device is not read until memory runs out.
    test::TempDir dir;
    const std::string fifo = dir.path() + "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string zeroLink = dir.path() + "zero.json";
    // The link sits in an ordinary directory under a .json name, so only a check of its target can
    // refuse it.
    std::filesystem::create_symlink("/dev/zero", zeroLink);
    const std::string big = dir.write("big.json", std::string(5000, ' '));
    const std::string good = dir.write("good.json", "[1]");
    std::filesystem::create_directory(dir.path() + "folder.json");

    struct Case {
        std::string path;
        size_t cap;
        const char* why;
    };
    const std::vector<Case> refused = {
        {fifo, Files::MAX_FILE_BYTES, "not a regular file"},
        {zeroLink, Files::MAX_FILE_BYTES, "not a regular file"},
        {"/dev/zero", Files::MAX_FILE_BYTES, "not a regular file"},
        {dir.path() + "folder.json", Files::MAX_FILE_BYTES, "not a regular file"},
        {big, 4999, "larger than 4999 bytes"},
        {dir.path() + "none.json", Files::MAX_FILE_BYTES, "No such file or directory"},
    };
    for (const Case& c : refused) {
        // A fresh string for each case keeps one refusal's reason from passing as the next one's.
        std::string why;
        EXPECT_FALSE(Files::readPath(c.path, &why, c.cap)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
    // The limit is inclusive: 5000 bytes pass a limit of 5000 but not 4999. A null reason pointer
    // is accepted.
    EXPECT_EQ(Files::readPath(big, nullptr, 5000)->size(), 5000u);
    EXPECT_EQ(*Files::readPath(good), "[1]");
}

TEST(Log, CaptureAndLongLines) {
    engine::LogCapture capture;
    std::string longText(2000, 'x');
    engine::log("value %d %s\n", 42, longText.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    // The newline in the format does not become part of the captured line, and all 2009 characters
    // arrive uncut.
    EXPECT_EQ(capture.lines()[0], "value 42 " + longText);
}

TEST(Log, VerboseLinesReachEverySinkButStandardErrorOnlyWhenAsked) {
    {
        engine::LogCapture capture;
        engine::logVerbose("path %s", "/tmp/a");
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"path /tmp/a"});
    }
    ASSERT_FALSE(engine::verboseLogging());
    testing::internal::CaptureStderr();
    engine::logVerbose("quiet %d", 1);
    engine::log("fault %d", 2);
    engine::setVerboseLogging(true);
    engine::logVerbose("told %d", 3);
    // The flag is switched off before the check, so a failed comparison cannot leave later tests
    // verbose.
    engine::setVerboseLogging(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fault 2\ntold 3\n");
}
