// What the length of the cruise costs: the whole save of a station of 24 samples (station file,
// reports, exports, the cruise database with its backup copy, the configuration history and the
// archive files with the cruise section, the quality checks and the quality page) as the 1st, 200th and 800th station of a cruise, and the
// rebuild of the cruise database from the files of 400 and 800 stations whose reading logs are
// missing. A save is timed as the program makes it in the middle of a cruise: the run saved the
// stations before it (one untimed save first), then the station is saved again and again.

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "archive/ArchiveCache.h"
#include "archive/ArchiveText.h"
#include "archive/CruiseSection.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "cruisedb/CruiseDatabase.h"
#include "headless/HeadlessHost.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "model/WhatsNextScreen.h"
#include "output/CruiseRebuild.h"
#include "output/CruiseRecord.h"
#include "output/StationSave.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

constexpr int kSamples = 24;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

std::string ProcText(int number) {
    return PadText(std::to_string(number), 3, "L", "0");
}

std::string BaseFile(const std::string& proc) {
    std::string text = "90.0 " + proc + ".0\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n" + proc +
                       "  100 0.00987 2.011\r\n";
    for (int i = 0; i < kSamples; ++i) text += "2 " + std::to_string(7 + i) + "    3  138 8 \r\n";
    return text;
}

double DepthOf(int row) {
    return row == 1 ? 2 : 500.0 * (row - 1) / (kSamples - 1);
}

double ChlaOf(int station, int row) {
    const double z = (DepthOf(row) - 40 - station % 50) / 25;
    return 0.02 + 2.5 * std::exp(-z * z);
}

// The station of processing number proc as the program saves it: the table measured, the boxes filled.
void MeasuredStation(Program& program, const std::string& proc) {
    BuildAquireScreen(program.screens.frmAquire);
    program.configuration.lines[36] = "01";
    program.configuration.lines[37] = "01";
    BuildWhatsNextScreen(program.screens.frmWhatsNext, program.configuration);
    program.screens.frmWhatsNext.At("Option1", kPrintSaveChoice).checked = true;
    program.screens.frmWhatsNext.At("Option1", kNextStationChoice).checked = false;
    SharedValues& shared = program.shared;
    shared.DataPath = "X:\\chl\\";
    shared.BackupDir = "X:\\backup\\";
    shared.CruiseCode = "0707SL";
    shared.ShipName = "Sea Lark";
    shared.LowCoproId = "3-1";
    shared.HighCoproId = "2-5";
    StationState& s = program.station;
    s.ProcNumber = proc;
    s.BaseFilePath = "X:\\chl\\chl" + proc;
    s.ReportPath = "X:\\chl\\chl" + proc + ".prn";
    s.ChldbPath = "X:\\chl\\0707SLChldb.csv";
    s.SampleCount = kSamples;
    s.CurrentRow = kSamples;
    for (int row = 1; row <= kSamples; ++row) {
        const std::string cells[] = {std::to_string(20 + row),
                                     std::to_string(row),
                                     Trimmed(DepthOf(row), 1),
                                     "0.9000",
                                     "0.5000",
                                     Fixed(ChlaOf(WholeNumberOf(proc), row), 3),
                                     "0.045",
                                     "1.80",
                                     row == 3 ? "*" : "",
                                     "138",
                                     "8",
                                     "0.31",
                                     "",
                                     ""};
        for (int c = 0; c < kTableColumns; ++c) s.table.SetCell(row, c, cells[c]);
    }
    const char* info[] = {"",   "",  "KALDER",    "0.00987", "2.011",  "138",   "1",
                          "21", "8", "7/10/2007", "15:05",   "0.0450", "1.530", "5.030"};
    for (int i = 0; i < 14; ++i) StaInfo(program, i).text = info[i];
    StaInfo(program, 0).text = proc;
    StaInfo(program, 1).text = "90.0 " + proc + ".0";
    InitialsBox(program).text = "TQA";
    BlankBox(program, 0).text = "0.0412";
}

// The stations before the one saved, in the cruise database as their saves left them, along a line.
void CruiseBefore(Program& program, int stations) {
    if (stations == 0) return;
    std::vector<CruiseStation> cruise;
    for (int n = 1; n <= stations; ++n) {
        CruiseStation s;
        s.cruise = "0707SL";
        s.procNumber = ProcText(n);
        s.lineStation = "90.0 " + s.procNumber + ".0";
        s.line = "90.0";
        s.station = s.procNumber + ".0";
        s.fluorometer = "KALDER";
        s.operatorInitials = "TQA";
        s.readTime = "2007-07-10T15:05:00";
        s.beginBlank = 0.0412;
        s.lowCoproId = "3-1";  // the cruise's copros, read at every station
        s.lowCoproBegin = 1.53 + 0.002 * (n % 5);
        s.highCoproId = "2-5";
        s.highCoproBegin = 5.03 - 0.004 * (n % 3);
        s.latitude = 34.0 - 0.01 * n;
        s.longitude = -121.0 + 0.01 * n;
        s.utcTrip = "2007-07-10T13:05:33Z";
        for (int row = 1; row <= kSamples; ++row) {
            CruiseSampleRow r;
            r.row = row;
            r.vial = std::to_string(20 + row);
            r.bottle = std::to_string(row);
            r.depthM = DepthOf(row);
            r.filteredMl = 138;
            r.extractMl = 8;
            r.rb = 0.9;
            r.ra = 0.5;
            r.chlaUgL = ChlaOf(n, row);
            r.phaeoUgL = 0.045;
            r.acidRatio = 1.8;
            if (row == 3 && n % 7 == 0) r.qc = "*";
            s.samples.push_back(r);
        }
        cruise.push_back(std::move(s));
    }
    WriteCruiseDatabase(program, cruise);
}

// The saves of a station: the 1st of the cruise (argument 1), the 200th, the 800th.
void BM_SaveStationInACruiseOf(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const std::string proc = ProcText(number);
    const QTemporaryDir folder;
    const fs::path home = folder.path().toStdString();
    int messages = 0;
    HeadlessHost host([&messages](const std::string& line) { messages += line.rfind("msgbox", 0) == 0; },
                      [](const std::string&) {});
    Program program(host, TextFiles(PathMapper(home, home / "drives")));
    MeasuredStation(program, proc);
    WriteFile(home / "tavo.cfg", std::string(41 * 60, 'x'));
    const fs::path data = home / "drives/x/chl";
    WriteFile(home / "drives/x/backup/Readme.txt", "");
    CruiseBefore(program, number - 1);
    const auto fresh = [&] {
        fs::remove(data / ("chl" + proc));
        fs::remove(data / ("chl" + proc + "Base"));
        fs::remove(data / ("chl" + proc + ".prn"));
        fs::remove(home / ("tavo." + proc));
        WriteFile(data / ("chl" + proc), BaseFile(proc));
    };
    fresh();
    if (!SaveStation(program).complete) {  // the run's saves before this one
        state.SkipWithError("the first save did not write every file");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        state.ResumeTiming();
        const SaveResult result = SaveStation(program);
        if (!result.complete || messages > 0) {
            state.SkipWithError("the save did not write every file");
            return;
        }
    }
    state.counters["stations"] = number;
    state.counters["section_mb"] = static_cast<double>(fs::file_size(data / "0707SLsection.htm")) / 1e6;
    state.counters["seabass_mb"] = static_cast<double>(fs::file_size(data / "0707SL_pigments.sb")) / 1e6;
    state.counters["odv_mb"] = static_cast<double>(fs::file_size(data / "0707SL_odv.txt")) / 1e6;
    state.counters["qc_mb"] = static_cast<double>(fs::file_size(data / "0707SLqc.htm")) / 1e6;
}
BENCHMARK(BM_SaveStationInACruiseOf)->Arg(1)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The rebuild of the cruise database from the data folder of a cruise of this many stations, each
// with its station file, HTML report and report text file, none with its reading log, station
// export or CTD files (every one of those a name looked for and missing).
void BM_CruiseRebuildWithoutReadingLogs(benchmark::State& state) {
    const int stations = static_cast<int>(state.range(0));
    const QTemporaryDir folder;
    const fs::path home = folder.path().toStdString();
    HeadlessHost host([](const std::string&) {}, [](const std::string&) {});
    Program program(host, TextFiles(PathMapper(home, home / "drives")));
    MeasuredStation(program, "001");
    const fs::path data = home / "drives/x/chl";
    WriteFile(home / "drives/x/backup/Readme.txt", "");
    WriteFile(data / "chl001", BaseFile("001"));
    if (!SaveStation(program).complete) {
        state.SkipWithError("the station was not saved");
        return;
    }
    for (int n = 2; n <= stations; ++n)
        for (const char* suffix : {"", ".htm", ".prn"})
            fs::copy_file(data / (std::string("chl001") + suffix), data / ("chl" + ProcText(n) + suffix));
    fs::remove(data / "chl001Base");
    for (auto _ : state) {
        const RebuildResult result = RebuildCruiseDatabase(program);
        if (!result.error.empty() || result.stations != stations) {
            state.SkipWithError(("the rebuild failed: " + result.error).c_str());
            return;
        }
    }
    state.counters["stations"] = stations;
}
BENCHMARK(BM_CruiseRebuildWithoutReadingLogs)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace tavo

namespace tavo {
namespace {

// The cruise section of 800 casts of 24 samples made again after one cast changed, its other
// casts' parts kept: what the section costs a save at the end of a long cruise.
void BM_CruiseSectionOf800CastsOneChanged(benchmark::State& state) {
    std::vector<CruiseSample> samples;
    for (int n = 1; n <= 800; ++n)
        for (int row = 1; row <= kSamples; ++row) {
            CruiseSample s;
            s.cruise = "0707SL";
            s.procNumber = ProcText(n);
            s.line = "90.0";
            s.station = s.procNumber + ".0";
            s.latitude = 34.0 - 0.01 * n;
            s.longitude = -121.0 + 0.01 * n;
            s.depthM = DepthOf(row);
            s.chlaUgL = ChlaOf(n, row);
            s.phaeoUgL = 0.045;
            if (row == 3 && n % 7 == 0) s.qc = "*";
            samples.push_back(s);
        }
    std::vector<CruiseCast> casts = CastsOf(samples);
    for (std::size_t i = 0; i < casts.size(); ++i) {
        casts[i].revision = 1;
        casts[i].slot = static_cast<int>(i);
    }
    CastParts parts;
    CruiseSectionHtml(casts, "0707SL", 0, parts);
    std::size_t bytes = 0;
    for (auto _ : state) {
        ++casts.back().revision;
        bytes = 0;
        for (const std::string& line : CruiseSectionHtml(casts, "0707SL", 0, parts)) bytes += line.size() + 2;
        parts.ForgetUnused();
    }
    state.counters["section_mb"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_CruiseSectionOf800CastsOneChanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavo
