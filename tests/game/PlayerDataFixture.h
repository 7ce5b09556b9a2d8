#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/WallClock.h"
#include "extension/io/RecordStore.h"
#include "support/TempDir.h"
#include "tools/uiData.h"
#include "tools/uiRms.h"
#include "tools/uiTools.h"

namespace test {

/// Player data on a fresh writable folder, with fresh static values, the wall
/// clock under the test's control (UTC, no time zone of the machine) and the
/// system's file calls; everything is put back afterwards.
class PlayerDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousWritable_ = engine::Files::instance().writablePath();
        engine::Files::instance().setWritablePath(dir_.path());
        uiData::resetStaticData();
        engine::WallClock::setFixedUtcOffset(0);
        previousSource_ = engine::WallClock::setMicrosSource([this] { return now_ * 1000000; });
    }

    void TearDown() override {
        RecordStore::setFileOps(RecordStore::systemFileOps());
        engine::WallClock::setMicrosSource(previousSource_);
        engine::WallClock::setFixedUtcOffset(std::nullopt);
        engine::Files::instance().setWritablePath(previousWritable_);
        uiData::resetStaticData();
    }

    std::string mainPath() const { return dir_.path() + "engine_ui_rms_db"; }
    std::string v2Path() const { return dir_.path() + "engine_ui_rms_v2_db"; }

    /// The whole file, or nothing when it does not exist.
    static std::optional<std::vector<uint8_t>> fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    /// Files in the folder besides the two save files and the lock file
    /// (temporary files left behind), by name.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "engine_ui_rms_db" && name != "engine_ui_rms_v2_db" && name != RecordStore::LOCK_FILE)
                names.push_back(name);
        }
        return names;
    }

    static void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    /// Sets the wall clock to a UTC date and time.
    void setNow(int year, int month, int day, int hour, int minute, int second) {
        MyDate date{year, month, day, hour, minute, second};
        MyDate epoch{1970, 1, 1, 0, 0, 0};
        now_ = static_cast<int64_t>(uiTools::GetAbsDays(date) - uiTools::GetAbsDays(epoch)) * 86400 +
               uiTools::GetAbsSecs(date);
    }
    void advanceSeconds(int64_t seconds) { now_ += seconds; }

    TempDir dir_;
    int64_t now_ = 0;

private:
    std::string previousWritable_;
    engine::WallClock::MicrosSource previousSource_;
};

}  // namespace test
