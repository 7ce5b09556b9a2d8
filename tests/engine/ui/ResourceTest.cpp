// Every layout the game ships under res/ must load cleanly, and every file it
// names (pictures, embedded layouts, particle files, sounds) must exist.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "support/AssetLookup.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Compares from the last character backwards. The size check has to come first, because std::equal
// would otherwise run past the start of a text shorter than the ending.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), s.rbegin());
}

/// True for a text that names a resource file.
bool namesFile(const std::string& s) {
    // The comparison is case-sensitive, so a text ending in ".PNG" is not counted as a file name.
    static const char* const kinds[] = {".png", ".jpg", ".csb", ".plist", ".mp3", ".ogg", ".wav"};
    for (const char* k : kinds) {
        if (endsWith(s, k)) return true;
    }
    return false;
}

/// Collects every text in the document that names a file, with the JSON path to it.
void collectFiles(const rapidjson::Value& v, const std::string& path,
                  std::vector<std::pair<std::string, std::string>>& out) {
    if (v.IsString()) {
        const std::string s(v.GetString(), v.GetStringLength());
        if (namesFile(s)) out.emplace_back(s, path);
    } else if (v.IsObject()) {
        // Adds the node's name to the path, if it has one, so a report can be traced to its node,
        // as in "/root[Scene]/children[star]/picture".
        std::string where = path;
        auto name = v.FindMember("name");
        if (name != v.MemberEnd() && name->value.IsString())
            where += "[" + std::string(name->value.GetString()) + "]";
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            collectFiles(it->value, where + "/" + it->name.GetString(), out);
        }
    } else if (v.IsArray()) {
        // The index is not added to the path; elements of an array are told apart by their names.
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) collectFiles(v[i], path, out);
    }
}

}  // namespace

// Clears the layout cache on both sides of a test, so it neither uses trees parsed under another
// search path nor leaves its own behind.
class ResourceTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Layout::clearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Layout::clearCache();
    }

private:
    // As a member it is constructed before SetUp() and lives until after TearDown().
    test::AssetLookup assets_;  // "res", as the game sets it up
};

TEST_F(ResourceTest, EveryLayoutUnderResLoadsAndEveryFileItNamesExists) {
    namespace fs = std::filesystem;
    const fs::path res = fs::path(ZOPPEL_ASSET_ROOT) / "res";
    std::vector<std::string> layouts;
    // Without a res directory the list stays empty and the test passes.
    if (fs::is_directory(res)) {
        for (const auto& entry : fs::recursive_directory_iterator(res)) {
            if (entry.is_regular_file() && entry.path().extension() == ".csb") {
                layouts.push_back(fs::relative(entry.path(), res).generic_string());
            }
        }
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(layouts.begin(), layouts.end());
    // Problems are gathered and reported together at the end, so one run shows them for all
    // layouts and does not stop at the first.
    std::vector<std::string> problems;
    for (const std::string& file : layouts) {
        auto text = Files::readPath((res / file).string());
        rapidjson::Document json;
        // The text is tested before it is dereferenced, so an unreadable file is reported in the
        // same way as a malformed one.
        if (!text || json.Parse(text->c_str(), text->size()).HasParseError()) {
            problems.push_back(file + ": not valid JSON");
            continue;
        }
        std::vector<std::pair<std::string, std::string>> named;
        collectFiles(json, "", named);
        for (const auto& [name, where] : named) {
            if (!Files::instance().exists(name))
                problems.push_back(file + ": " + where + " names a missing file \"" + name + "\"");
        }
        // Loading it and running its timeline must not complain either.
        LogCapture logs;
        LayoutNode* root = Layout::load(file);
        RefPtr<Timeline> timeline = Timeline::create(file);
        if (root && timeline) {
            scene->addChild(root);
            root->runAction(timeline.get());
            root->removeFromParent();
        }
        // Any line logged while loading or running counts as a problem, even if a tree was
        // returned.
        for (const auto& line : logs.lines()) problems.push_back(file + ": " + line);
    }
    std::string report;
    for (const auto& p : problems) report += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s) in the " << layouts.size()
                                  << " layout(s) under res/:" << report;
}
