/*
 * Runs parseDesktopOptions on small argument lists and checks the fields it fills in, the
 * arguments it hands back and the line it logs on refusal. A helper turns each list into the argc
 * and argv form the parser takes. Every test parses into fresh options, so no value carries over
 * from an earlier parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/DesktopHost.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Without a rest list an unknown option makes the parse fail; with one, unknown arguments are
// collected there.
bool parse(std::vector<const char*> args, DesktopOptions& options, std::vector<std::string>* rest = nullptr) {
    // The program's name takes the first place, as in main's argv; the parser skips it.
    args.insert(args.begin(), "program");
    return parseDesktopOptions(int(args.size()), args.data(), options, rest);
}

}  // namespace

TEST(DesktopOptions, DefaultsAreAWindowOfFourHundredFiftyByEightHundred) {
    DesktopOptions options;
    ASSERT_TRUE(parse({}, options));
    EXPECT_EQ(options.windowSize, Size(450, 800));
    EXPECT_TRUE(options.screenshot.empty());
    EXPECT_TRUE(options.windowShot.empty());
    EXPECT_EQ(options.after, 0);
    EXPECT_FALSE(options.software);
    EXPECT_FALSE(options.silent);
}

TEST(DesktopOptions, ReadsEveryOption) {
    DesktopOptions options;
    ASSERT_TRUE(
        parse({"--screenshot", "a.png", "--after", "2.5", "--window", "720x1280", "--software", "--silent"},
              options));
    EXPECT_EQ(options.screenshot, "a.png");
    EXPECT_DOUBLE_EQ(options.after, 2.5);
    EXPECT_EQ(options.windowSize, Size(720, 1280));
    EXPECT_TRUE(options.software);
    EXPECT_TRUE(options.silent);
    // A second set of options is needed because --screenshot and --window-shot cannot be given
    // together.
    DesktopOptions shot;
    ASSERT_TRUE(parse({"--window-shot", "w.png"}, shot));
    EXPECT_EQ(shot.windowShot, "w.png");
}

TEST(DesktopOptions, LeavesUnknownArgumentsToTheProgramWhenAsked) {
    DesktopOptions options;
    std::vector<std::string> rest;
    ASSERT_TRUE(parse({"--level", "12", "--after", "1"}, options, &rest));
    // The value 12 is handed on along with --level, in order, and the known option after them is
    // still read.
    EXPECT_EQ(rest, (std::vector<std::string>{"--level", "12"}));
    EXPECT_DOUBLE_EQ(options.after, 1);
}

TEST(DesktopOptions, RefusesMalformedValuesWithALogLine) {
    struct Case {
        std::vector<const char*> args;
        const char* logged;
    };
    const Case cases[] = {
        {{"--after"}, "--after needs a value"},
        {{"--after", "soon"}, "\"soon\" is not a number"},
        {{"--after", "-1"}, "\"-1\" is not a number"},
        {{"--after", "1s"}, "\"1s\" is not a number"},
        {{"--window", "450"}, "\"450\" is not a size"},
        {{"--window", "450x800x2"}, "\"450x800x2\" is not a size"},
        {{"--window", "0x800"}, "\"0x800\" is not a size"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", ""}, "empty file name"},
        {{"--screenshot", "a.png", "--window-shot", "b.png"}, "exclude each other"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        LogCapture capture;
        DesktopOptions options;
        EXPECT_FALSE(parse(c.args, options));
        // The message is built only on failure, when there may be no line at all, so front() needs
        // the check for an empty list.
        EXPECT_TRUE(capture.contains(c.logged)) << (capture.lines().empty() ? "" : capture.lines().front());
    }
}
