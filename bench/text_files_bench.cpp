// The cost of the durable writes on local disk: one reading-log line appended and synced, and one
// station file (105 lines) replaced through a synced temporary file. For comparison, the same
// append without the sync, as the writers did before, and the append to a log kept open.

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TextFiles.h"

namespace tavo {
namespace {

const std::string kTimerLine = "007,12,Save Rb,7/10/2007,7:15:30 PM,,,1.234,1.2345,,,,,1.234";

TextFiles FilesIn(const QTemporaryDir& folder) {
    const std::filesystem::path root = folder.path().toStdString();
    return TextFiles(PathMapper(root, root));
}

void BM_DurableAppendOfALogLine(benchmark::State& state) {
    const QTemporaryDir folder;
    const TextFiles files = FilesIn(folder);
    for (auto _ : state)
        if (!files.AppendLine("c:\\tavo\\chl007.csv", kTimerLine)) state.SkipWithError("append failed");
}
BENCHMARK(BM_DurableAppendOfALogLine)->UseRealTime();

// The same for a reading log kept open between its lines, as the log timer appends them: the
// name looked at, the line written and synced.
void BM_KeptAppendOfALogLine(benchmark::State& state) {
    const QTemporaryDir folder;
    const TextFiles files = FilesIn(folder);
    const std::filesystem::path file = files.NativeFile("c:\\tavo\\chl007.csv");
    if (!files.AppendLine("c:\\tavo\\chl007.csv", kTimerLine)) state.SkipWithError("append failed");
    for (auto _ : state)
        if (files.AppendLinesKept(file, {kTimerLine}) != TextFiles::Kept::Written)
            state.SkipWithError("append failed");
}
BENCHMARK(BM_KeptAppendOfALogLine)->UseRealTime();

void BM_PlainAppendOfALogLine(benchmark::State& state) {
    const QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "chl007.csv";
    for (auto _ : state) {
        std::ofstream out(file, std::ios::app | std::ios::binary);
        out << kTimerLine << "\r\n";
    }
}
BENCHMARK(BM_PlainAppendOfALogLine)->UseRealTime();

void BM_AtomicReplaceOfAStationFile(benchmark::State& state) {
    const QTemporaryDir folder;
    const TextFiles files = FilesIn(folder);
    const std::vector<std::string> station(105, "12,8,35,1.2345,0.8123,2.345,0.567,1.52,0,250,10,1,ok,ok");
    for (auto _ : state)
        if (!files.WriteLines("c:\\tavo\\chl007", station)) state.SkipWithError("replace failed");
}
BENCHMARK(BM_AtomicReplaceOfAStationFile)->UseRealTime();

}  // namespace
}  // namespace tavo
