// Writing the main save file (3697 bytes) the way the game does: encode every
// value, write a temporary file, flush it to the disk, rename it over the old
// one. "NoSync" replaces the two disk flushes with no-ops to show what they cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "extension/io/RecordStore.h"
#include "tools/uiData.h"
#include "tools/uiRms.h"

namespace {

/// A temporary writable folder with the save code's log lines silenced.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zoppel-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        engine::Files::instance().setWritablePath(path_);
        previousSink_ = engine::setLogSink([](const std::string&) {});
        uiData::resetStaticData();
    }
    ~SaveFolder() {
        RecordStore::setFileOps(RecordStore::systemFileOps());
        engine::setLogSink(previousSink_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::string path_;
    engine::LogSink previousSink_;
};

void BM_WriteMainFile(benchmark::State& state) {
    SaveFolder folder;
    for (auto _ : state) {
        if (!uiRms::writeRMS()) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * uiRms::RMS_SIZE);
}
BENCHMARK(BM_WriteMainFile)->Unit(benchmark::kMicrosecond);

void BM_WriteMainFileNoSync(benchmark::State& state) {
    SaveFolder folder;
    RecordFileOps ops = RecordStore::systemFileOps();
    ops.fsync = [](int) { return 0; };
    ops.syncFolder = [](const std::string&) { return 0; };
    RecordStore::setFileOps(ops);
    for (auto _ : state) {
        if (!uiRms::writeRMS()) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * uiRms::RMS_SIZE);
}
BENCHMARK(BM_WriteMainFileNoSync)->Unit(benchmark::kMicrosecond);

void BM_ReadMainFile(benchmark::State& state) {
    SaveFolder folder;
    uiRms::writeRMS();
    for (auto _ : state) {
        if (!uiRms::readRMS()) state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_ReadMainFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
