// Saving a measured station of 100 samples: the file before kept, the station file flushed to disk, the
// report text file, the HTML report, the printed lines, both database exports, the cruise database
// with its backup copy and the history copy of tavo.cfg. Every iteration starts from the station's
// base file alone. The cruise database's write alone is measured too.

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>

#include "common/Text.h"
#include "headless/HeadlessHost.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "model/WhatsNextScreen.h"
#include "output/CruiseRecord.h"
#include "output/RowTexts.h"
#include "output/StationSave.h"
#include "support/CountedSyncs.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

// Sets the sample lines of the base file, the filled table rows, SampleCount and CurrentRow
// together, so the file on disk and the station in memory agree.
constexpr int kSamples = 100;

// Makes the missing parent folders first, so writing one file is also how the benchmarks create a
// folder. Binary mode keeps the \r\n in the text as given. A file that can't be opened is silently
// left out.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// Five header lines, then one line per sample numbered from 7 to 106, the same numbers
// MeasuredStation puts in the table's second column (6 + row). The header is fixed text: its 100
// does not follow kSamples.
std::string BaseFile() {
    std::string text =
        "93.3 70.0\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n005  100 0.00987 2.011\r\n";
    for (int i = 0; i < kSamples; ++i) text += "2 " + std::to_string(7 + i) + "    3  138 8 \r\n";
    return text;
}

// Fills the program's state directly instead of running a measurement. The two configuration lines
// are set before BuildWhatsNextScreen, which is given the configuration, and the screens are built
// before their controls are set.
void MeasuredStation(Program& program) {
    BuildAquireScreen(program.screens.frmAquire);
    program.configuration.lines[36] = "01";
    program.configuration.lines[37] = "01";
    BuildWhatsNextScreen(program.screens.frmWhatsNext, program.configuration);
    program.screens.frmWhatsNext.At("Option1", kPrintSaveChoice).checked = true;  // the job stays open
    program.screens.frmWhatsNext.At("Option1", kNextStationChoice).checked = false;
    SharedValues& shared = program.shared;
    // Drive X: lands in drives/x under the home folder the benchmarks give to PathMapper, so these
    // paths must match the folders they clear and fill there.
    shared.DataPath = "X:\\chl\\";
    shared.BackupDir = "X:\\backup\\";
    shared.CruiseCode = "0707SL";
    shared.ShipName = "Sea Lark";
    shared.LowCoproId = "3-1";
    shared.HighCoproId = "2-5";
    StationState& s = program.station;
    s.ProcNumber = "005";
    s.BaseFilePath = "X:\\chl\\chl005";
    s.ReportPath = "X:\\chl\\chl005.prn";
    s.ChldbPath = "X:\\chl\\0707SLChldb.csv";
    s.SampleCount = kSamples;
    s.CurrentRow = kSamples;
    // Rows count from 1: row 1 starts with 21, 7, 5 and row 100 with 120, 106, 500.
    for (int row = 1; row <= kSamples; ++row) {
        const std::string cells[] = {std::to_string(20 + row),
                                     std::to_string(6 + row),
                                     std::to_string(5 * row),
                                     "0.9000",
                                     "0.5000",
                                     "0.123",
                                     "0.045",
                                     "1.80",
                                     "",
                                     "138",
                                     "8",
                                     "0.31",
                                     "",
                                     ""};
        // cells holds 14 texts, so kTableColumns must not be larger, or this reads past the array.
        for (int c = 0; c < kTableColumns; ++c) s.table.SetCell(row, c, cells[c]);
    }
    const char* info[] = {"005", "93.3 70.0", "KALDER",    "0.00987", "2.011",  "138",   "1",
                          "21",  "8",         "7/10/2007", "15:05",   "0.0450", "1.530", "5.030"};
    for (int i = 0; i < 14; ++i) StaInfo(program, i).text = info[i];
    InitialsBox(program).text = "TQA";
    BlankBox(program, 0).text = "0.0412";
}

// Times SaveStation alone. The program's state is set up once and carried from one iteration to
// the next; only the files are put back each time.
void BM_SaveStationOf100Samples(benchmark::State& state) {
    const QTemporaryDir folder;
    const fs::path home = folder.path().toStdString();
    HeadlessHost host([](const std::string&) {}, [](const std::string&) {});
    // Shared with the program's TextFiles, so the benchmark can read the count while the saves
    // raise it.
    const auto calls = std::make_shared<testing::CountedSyncs>();
    Program program(host, TextFiles(PathMapper(home, home / "drives"), calls));
    MeasuredStation(program);
    WriteFile(home / "tavo.cfg", std::string(41 * 60, 'x'));
    const fs::path data = home / "drives/x/chl";
    long syncs = 0;
    for (auto _ : state) {
        // Putting the files back stays off the clock.
        state.PauseTiming();
        fs::remove_all(data);
        fs::remove_all(home / "drives/x/backup");
        fs::remove(home / "tavo.005");
        // Also recreates the data folder just removed.
        WriteFile(data / "chl005", BaseFile());
        WriteFile(home / "drives/x/backup/Readme.txt", "");
        // The counter runs on over all iterations, so one save's syncs are the difference from
        // here.
        const long syncsBefore = calls->syncs;
        state.ResumeTiming();
        const SaveResult result = SaveStation(program);
        syncs = calls->syncs - syncsBefore;
        // An incomplete save ends the benchmark, as its time would stand for less work.
        if (!result.complete) {
            state.SkipWithError("the save did not write every file");
            return;
        }
    }
    state.counters["samples"] = kSamples;
    state.counters["syncs"] = static_cast<double>(syncs);  // of the last save
}
BENCHMARK(BM_SaveStationOf100Samples)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The save's write into the cruise database: opened, the station's rows replaced in one transaction
// (synced), then the consistent copy into the backup folder, in a database that already holds 30
// stations of 100 samples.
void BM_CruiseDatabaseWriteOf100Samples(benchmark::State& state) {
    const QTemporaryDir folder;
    const fs::path home = folder.path().toStdString();
    int messages = 0;  // a failed write asks
    // Counts only host lines that begin with "msgbox": rfind from position 0 is a prefix test.
    HeadlessHost host([&messages](const std::string& line) { messages += line.rfind("msgbox", 0) == 0; },
                      [](const std::string&) {});
    Program program(host, TextFiles(PathMapper(home, home / "drives")));
    MeasuredStation(program);
    WriteFile(home / "drives/x/backup/Readme.txt", "");
    CruiseStation station = CruiseStationOfSave(program, {"93.3 70.0", "KALDER", "0.0412", "0.0431", ""}, 1);
    for (int row = 1; row <= kSamples; ++row)
        station.samples.push_back(CruiseSampleOfRow(row, TrimmedRowTexts(program.station.table, row)));
    std::vector<CruiseStation> cruise;
    // Copies of the same station numbered 101 to 130, apart from the program's own 005.
    for (int i = 1; i <= 30; ++i) {
        cruise.push_back(station);
        cruise.back().procNumber = PadText(std::to_string(100 + i), 3, "L", "0");
    }
    // Fills the database before the timed loop. A message raised here is counted too, and stops
    // the benchmark at its first iteration.
    WriteCruiseDatabase(program, cruise);
    for (auto _ : state) {
        WriteCruiseDatabase(program, {station});
        if (messages > 0) {
            state.SkipWithError("the database was not written");
            return;
        }
    }
    state.counters["samples"] = kSamples;
}
BENCHMARK(BM_CruiseDatabaseWriteOf100Samples)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace tavo
