// The cost of one pass of the reading loop that takes a reading, for rings of 10 and 20.

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "acquisition/MeasurementSequence.h"
#include "acquisition/ReadingLoop.h"
#include "app/Windows.h"
#include "headless/HeadlessHost.h"
#include "model/AquireScreen.h"
#include "model/ModelStamp.h"
#include "support/ProgramAtStation.h"

namespace tavo {
namespace {

// A port that always has a reading waiting. The readings alternate so the ring never turns
// stable: every pass runs the whole evaluation and nothing is saved.
class ReadingWaitingHost : public HeadlessHost {
public:
    ReadingWaitingHost()
        : HeadlessHost([](const std::string&) {}, [this](const std::string& what) { failure = what; }) {}

    int SerialBytesWaiting() override { return SerialIsOpen() ? 16 : 0; }
    std::string SerialReadAll() override {
        m_high = !m_high;
        return m_high ? "\r\nRAW) =  1.334" : "\r\nRAW) =  1.234";
    }

    std::string failure;

private:
    bool m_high = false;
};

void BM_RunPassWithReading(benchmark::State& state) {
    const int ring = static_cast<int>(state.range(0));
    const QTemporaryDir folder;
    const std::filesystem::path home = folder.path().toStdString();
    ReadingWaitingHost host;
    Program program(host, TextFiles(testing::HomeMapper(home)));
    AttachWindows(program);
    std::string error;
    if (!testing::OpenStation(program, {home, "", ring, 1}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PressAction(program);  // "&Start": the port opens and the begin blank is read
    for (int i = 0; i < ring + 10; ++i) RunPass(program);  // ring full, save step offered
    if (!host.failure.empty() || RunStep(program) != "Save &Blank") {
        state.SkipWithError(("the run is not reading: " + RunStep(program) + " " + host.failure).c_str());
        return;
    }
    for (auto _ : state) {
        RunPass(program);
        // Keep the read counter in its range over millions of passes.
        if (program.reader.ReadCount > 30000) program.reader.ReadCount = 10;
    }
    state.counters["ring"] = ring;
}
BENCHMARK(BM_RunPassWithReading)->Arg(10)->Arg(20);

// The models' change stamp of a reading station, which the windows and the pass timer take to
// know whether anything changed.
void BM_ModelStamp(benchmark::State& state) {
    const QTemporaryDir folder;
    const std::filesystem::path home = folder.path().toStdString();
    ReadingWaitingHost host;
    Program program(host, TextFiles(testing::HomeMapper(home)));
    AttachWindows(program);
    std::string error;
    if (!testing::OpenStation(program, {home, "", 10, 1}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PressAction(program);
    for (int i = 0; i < 20; ++i) RunPass(program);
    for (auto _ : state) benchmark::DoNotOptimize(StampOf(program));
    std::size_t controls = 0;
    for (const Screen* screen : program.screens.All()) controls += screen->controls.size();
    state.counters["controls"] = static_cast<double>(controls);
}
BENCHMARK(BM_ModelStamp);

}  // namespace
}  // namespace tavo
