#include <gtest/gtest.h>

#include <cstdio>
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
    const auto savedRoot = files.assetRoot();
    const auto savedPaths = files.searchPaths();
    files.setAssetRoot(dir.path());
    files.clearSearchPaths();
    files.addSearchPath("a");
    files.addSearchPath("b");

    EXPECT_EQ(*files.readText("x.txt"), "from a");
    EXPECT_EQ(*files.readText("y.txt"), "only b");
    EXPECT_EQ(*files.readText("z.txt"), "root");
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
    for (const auto& p : savedPaths) files.addSearchPath(p);
}

TEST(Log, CaptureAndLongLines) {
    engine::LogCapture capture;
    std::string longText(2000, 'x');
    engine::log("value %d %s\n", 42, longText.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "value 42 " + longText);
}
