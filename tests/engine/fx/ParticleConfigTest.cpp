/*
 * Checks how particle description files are turned into a ParticleConfig, and what happens to
 * files that cannot be. Fixture files on disk cover the full and the minimal description, while
 * most faults are fed as text straight to the parser. A refused file yields an empty optional, or
 * a null ParticleSystem one level up, plus a log line that a LogCapture collects for comparison.
 * Further tests bound the nesting depth on a small stack and check that a changed file is read
 * again while watching is switched on.
 */
#include <gtest/gtest.h>

#include <string>

#include "ParticleFixture.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "support/SmallStack.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

using ParticleFile = test::ParticleTest;

TEST_F(ParticleFile, ReadsEveryKey) {
    LogCapture capture;
    const auto c = loadParticleFile("all_keys.plist");
    ASSERT_TRUE(c.has_value());
    // The streamed front() is evaluated just when the check fails, and then there is a line to
    // show. A key the parser did not know would be logged and fail here.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    EXPECT_FLOAT_EQ(c->duration, 2.5f);
    EXPECT_FLOAT_EQ(c->emissionRate, 12.5f);
    EXPECT_EQ(c->maxParticles, 42);
    EXPECT_FLOAT_EQ(c->life, 0.75f);
    EXPECT_FLOAT_EQ(c->lifeVariance, 0.25f);
    EXPECT_FLOAT_EQ(c->speed, 120);
    EXPECT_FLOAT_EQ(c->speedVariance, 30);
    EXPECT_FLOAT_EQ(c->angle, 45);  // given as <integer>
    EXPECT_FLOAT_EQ(c->angleVariance, 15);
    EXPECT_FLOAT_EQ(c->gravityX, -5);
    EXPECT_FLOAT_EQ(c->gravityY, -98.5f);
    EXPECT_FLOAT_EQ(c->radialAcceleration, -40);
    EXPECT_FLOAT_EQ(c->radialAccelerationVariance, 4);
    EXPECT_FLOAT_EQ(c->tangentialAcceleration, 20);
    EXPECT_FLOAT_EQ(c->tangentialAccelerationVariance, 2);
    EXPECT_FLOAT_EQ(c->startSize, 24);
    EXPECT_FLOAT_EQ(c->startSizeVariance, 3);
    // Optional fields are asserted before they are dereferenced, so an absent one ends the test
    // instead of reading an empty optional.
    ASSERT_TRUE(c->endSize.has_value());
    EXPECT_FLOAT_EQ(*c->endSize, 6);
    EXPECT_FLOAT_EQ(c->endSizeVariance, 1.5f);
    const float start[4] = {0.9f, 0.8f, 0.7f, 0.6f}, startVar[4] = {0.01f, 0.02f, 0.03f, 0.04f};
    const float end[4] = {0.1f, 0.2f, 0.3f, 0.0f}, endVar[4] = {0.05f, 0.06f, 0.07f, 0.08f};
    // Each end colour channel is an optional of its own, so a file may give some channels and
    // leave out others.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(c->startColor[i], start[i]);
        EXPECT_FLOAT_EQ(c->startColorVariance[i], startVar[i]);
        ASSERT_TRUE(c->endColor[i].has_value());
        EXPECT_FLOAT_EQ(*c->endColor[i], end[i]);
        EXPECT_FLOAT_EQ(c->endColorVariance[i], endVar[i]);
    }
    EXPECT_FLOAT_EQ(c->startRotation, 10);
    EXPECT_FLOAT_EQ(c->startRotationVariance, 5);
    ASSERT_TRUE(c->endRotation.has_value());
    EXPECT_FLOAT_EQ(*c->endRotation, -180);
    EXPECT_FLOAT_EQ(c->endRotationVariance, 7);
    EXPECT_FLOAT_EQ(c->sourcePositionVarianceX, 11);
    EXPECT_FLOAT_EQ(c->sourcePositionVarianceY, 13);
    EXPECT_EQ(c->texture, "spark8x4.png");
    EXPECT_EQ(c->positionType, ParticlePositionType::Relative);
    EXPECT_TRUE(c->autoRemoveOnFinish);
    EXPECT_TRUE(c->additive);
    // Follows from the duration of 2.5; the minimal file, with its default of -1, is the endless
    // one.
    EXPECT_FALSE(c->endless());
}

TEST_F(ParticleFile, AbsentKeysTakeTheirDefaults) {
    const auto c = loadParticleFile("minimal.plist");
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(c->endless());
    EXPECT_FLOAT_EQ(c->duration, -1);
    EXPECT_FLOAT_EQ(c->emissionRate, 10);
    EXPECT_EQ(c->maxParticles, 100);
    EXPECT_FLOAT_EQ(c->life, 1);
    EXPECT_FLOAT_EQ(c->angle, 90);
    EXPECT_FLOAT_EQ(c->startSize, 16);
    // Adds up several defaults that should be 0 to check them in one go.
    EXPECT_FLOAT_EQ(c->speed + c->speedVariance + c->lifeVariance + c->angleVariance, 0);
    EXPECT_FLOAT_EQ(c->gravityX + c->gravityY + c->radialAcceleration + c->tangentialAcceleration, 0);
    // Absent end values stay empty instead of becoming 0, so code using the config can tell "not
    // given" from an explicit size or rotation of 0.
    EXPECT_FALSE(c->endSize.has_value());
    EXPECT_FALSE(c->endRotation.has_value());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(c->startColor[i], 1);
        EXPECT_FLOAT_EQ(c->startColorVariance[i], 0);
        EXPECT_FALSE(c->endColor[i].has_value());
    }
    EXPECT_EQ(c->positionType, ParticlePositionType::Free);
    EXPECT_FALSE(c->autoRemoveOnFinish);
    EXPECT_FALSE(c->additive);
}

std::string plist(const std::string& body) {
    return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

TEST(ParticleFileText, MalformedFilesAreRefusedWithOneLineNamingFileAndFault) {
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    // `fault` need only be part of the logged line. Two cases look alike but fail at different
    // steps: 1e999 is too large even for a double and is refused as no number, while -1e300 is a
    // valid double that does not fit a float and is refused as out of range. Likewise 2.5
    // particles is a good number but not a whole one.
    const Case cases[] = {
        {"not XML", "<plist><dict><key>life</key><real>1</real></dict>", "not well-formed XML at line 1"},
        {"empty", "", "not well-formed XML"},
        {"root is not a plist", "<dict><key>life</key><real>1</real></dict>",
         "expected a <plist> holding one <dict>"},
        {"plist without dict", "<plist><array/></plist>", "expected a <plist> holding one <dict>"},
        {"value before any key", plist("<real>1</real>"), "<real> at line 1 has no <key> before it"},
        {"stray text", plist("loose<key>life</key><real>1</real>"), "stray text"},
        {"key without value", plist("<key>life</key>"), "key \"life\" has no value"},
        {"two keys in a row", plist("<key>life</key><key>speed</key><real>1</real>"),
         "key \"life\" has no value"},
        {"duplicate key", plist("<key>life</key><real>1</real><key>life</key><real>2</real>"),
         "key \"life\" appears twice"},
        {"number as string", plist("<key>speed</key><string>10</string>"),
         "key \"speed\" needs a <real> or <integer>"},
        {"not a number", plist("<key>speed</key><real>fast</real>"), "\"fast\" is not a number"},
        {"trailing junk", plist("<key>speed</key><real>10px</real>"), "is not a number"},
        {"infinite", plist("<key>speed</key><real>1e999</real>"), "is not a number"},
        {"beyond a float", plist("<key>gravityY</key><real>-1e300</real>"),
         "key \"gravityY\": -1e+300 is out of range"},
        {"negative rate", plist("<key>emissionRate</key><real>-1</real>"),
         "key \"emissionRate\": -1 is out of range"},
        {"negative life", plist("<key>life</key><real>-0.5</real>"), "key \"life\": -0.5 is out of range"},
        {"colour above 1", plist("<key>startColorRed</key><integer>255</integer>"), "key \"startColorRed\""},
        {"no particles", plist("<key>maxParticles</key><integer>0</integer>"),
         "key \"maxParticles\" needs a whole"},
        {"half a particle", plist("<key>maxParticles</key><real>2.5</real>"),
         "key \"maxParticles\" needs a whole"},
        {"absurd count", plist("<key>maxParticles</key><integer>2000000</integer>"), "key \"maxParticles\""},
        {"texture as number", plist("<key>texture</key><integer>3</integer>"),
         "key \"texture\" needs a <string>"},
        {"unknown position type", plist("<key>positionType</key><string>grouped</string>"),
         "\"grouped\" is neither \"free\" nor \"relative\""},
        {"unknown blend", plist("<key>blend</key><string>multiply</string>"),
         "\"multiply\" is neither \"normal\" nor \"add\""},
        {"flag as number", plist("<key>autoRemoveOnFinish</key><integer>1</integer>"),
         "key \"autoRemoveOnFinish\" needs <true/> or <false/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        // The capture is made anew for each case, so the count below covers this one parse.
        EXPECT_FALSE(parseParticleFile(c.text, "fx/broken.plist").has_value());
        // Has to be an ASSERT, because the messages below index the first line.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains("particle file \"fx/broken.plist\"")) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(c.fault)) << capture.lines()[0];
    }
}

// A reader that calls itself for each nested element would use up a small stack on 60,000 levels,
// so the depth has to be found out before it runs. That check must agree with the reader on what
// counts as an open element, and most cases probe markup where a simple text search would count
// differently.
TEST(ParticleFileText, DeepNestingIsRefusedBeforeTheReaderOnAPhonesStack) {
    const auto repeat = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* fault;  // null: the file is read
    };
    // Cases with a null fault hide the 60,000 tags in a comment, CDATA or a document type, where
    // they open no elements, so refusing them would be wrong too. The last case sits on the limit:
    // <plist>, <dict> and 62 <a> make 64 levels, which pass the depth check and then fail because
    // life needs a number. The 60,000 <true/> elements are siblings and add a single level.
    const Case cases[] = {
        {"60,000 unclosed arrays", plist("<key>life</key>" + repeat("<array>", 60000)),
         "nested deeper than 64"},
        {"60,000 closed arrays",
         plist("<key>life</key>" + repeat("<array>", 60000) + repeat("</array>", 60000)),
         "nested deeper than 64"},
        {"\"/>\" inside quotes closes nothing", plist("<key>life</key>" + repeat("<a x=\"/>\">", 60000)),
         "nested deeper than 64"},
        // Markup the reader takes otherwise than a plain search for quotes and brackets would.
        {"a quote in an element's name opens no value",
         plist("<key>life</key><a\">" + repeat("<array>", 60000)), "nested deeper than 64"},
        {"an equals sign and a quote in an element's name", plist("<a=\"" + repeat("<array>", 60000)),
         "nested deeper than 64"},
        {"brackets only bind inside a document type", plist("<!ENTITY [ >" + repeat("<array>", 60000) + "]>"),
         "nested deeper than 64"},
        {"\"<!-->\" opens a comment that the first \"-->\" does not end",
         plist("<!-->" + repeat("<array>", 60000) + "--><key>life</key><real>2</real>"), nullptr},
        {"\"<?>\" is no whole instruction", plist("<?></x>?>" + repeat("<array>", 60000)),
         "nested deeper than 64"},
        {"tags in a document type's brackets are no elements",
         "<!DOCTYPE plist [" + repeat("<array>", 60000) + "]>" + plist("<key>life</key><real>2</real>"),
         nullptr},
        {"tags in a comment are no elements",
         plist("<!--" + repeat("<array>", 60000) + "--><key>life</key><real>2</real>"), nullptr},
        {"tags in CDATA are no elements",
         plist("<key>texture</key><string><![CDATA[" + repeat("<array>", 60000) + "]]></string>"), nullptr},
        {"empty elements do not nest",
         plist("<key>life</key><array>" + repeat("<true/>", 60000) + "</array>"),
         "key \"life\" needs a <real>"},
        {"just within the bound", plist("<key>life</key>" + repeat("<a>", 62) + repeat("</a>", 62)),
         "key \"life\" needs a <real>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        // Starts as false and is written from the small stack by reference. The ASSERT comes
        // first, so the value is compared only after the run has reported success.
        bool read = false;
        ASSERT_TRUE(
            test::runOnSmallStack([&] { read = parseParticleFile(c.text, "fx/deep.plist").has_value(); }));
        EXPECT_EQ(read, c.fault == nullptr);
        // Refused texts must log exactly one line; for those that are read the log is not checked.
        if (c.fault) {
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_TRUE(capture.contains("particle file \"fx/deep.plist\"")) << capture.lines()[0];
            EXPECT_TRUE(capture.contains(c.fault)) << capture.lines()[0];
        }
    }
}

TEST(ParticleFileText, UnknownKeysAreSkippedWithANote) {
    LogCapture capture;
    // The unknown key's value is skipped along with it; otherwise <true/> would be taken for a
    // value without a key. The key after it is still read.
    const auto c =
        parseParticleFile(plist("<key>blendAdditive</key><true/><key>life</key><real>3</real>"), "a.plist");
    ASSERT_TRUE(c.has_value());
    EXPECT_FLOAT_EQ(c->life, 3);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("unknown key \"blendAdditive\" ignored"));
}

// Goes through ParticleSystem::create, so the caller has to test the result for null; a missing
// file is no exception.
TEST_F(ParticleFile, MissingFileGivesNullAndOneLine) {
    LogCapture capture;
    EXPECT_EQ(ParticleSystem::create("lizi_zoppel/nothing_here.plist"), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("particle file not found: \"lizi_zoppel/nothing_here.plist\""));
}

TEST_F(ParticleFile, MalformedFileGivesNullSystem) {
    test::TempDir dir;
    // "soon" is no number, so the parser refuses the file and create passes that on as null, with
    // the full path in the log line.
    const std::string path = dir.write("bad.plist", plist("<key>life</key><real>soon</real>"));
    LogCapture capture;
    EXPECT_EQ(ParticleSystem::create(path), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains(path));
}

TEST_F(ParticleFile, AChangedFileIsReadAgain) {
    // Only while files are watched; the game reads each resource once.
    Files::instance().setReloadChangedFiles(true);
    // Files is one shared instance, so the setting would leak into later tests. A destructor
    // resets it even when an ASSERT below returns early.
    struct Unwatch {
        ~Unwatch() { Files::instance().setReloadChangedFiles(false); }
    } unwatch;
    test::TempDir dir;
    const std::string path = dir.write("fx.plist", plist("<key>life</key><real>1</real>"));
    ASSERT_FLOAT_EQ(loadParticleFile(path)->life, 1);
    // Reads the unchanged file a second time, which must give the same result whether or not it is
    // read from disk again.
    ASSERT_FLOAT_EQ(loadParticleFile(path)->life, 1);
    // The new text has the same length as the old one, so the file's size alone does not show that
    // it changed.
    dir.write("fx.plist", plist("<key>life</key><real>2</real>"));
    EXPECT_FLOAT_EQ(loadParticleFile(path)->life, 2);
    // The broken version must be reported as such, without falling back on the last good
    // description. The capture starts after the earlier reads and sees only this one.
    dir.write("fx.plist", plist("<key>life</key>"));
    LogCapture capture;
    EXPECT_FALSE(loadParticleFile(path).has_value());
    EXPECT_TRUE(capture.contains("has no value"));
}

}  // namespace
