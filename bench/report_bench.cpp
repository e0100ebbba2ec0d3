// The report and the exports of a 100-sample station: the lines alone, and the lines written to
// their files (report text file appended, HTML report replaced, both exports appended) on local disk.

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "model/AquireScreen.h"
#include "output/DatabaseExports.h"
#include "output/StationReport.h"
#include "support/ProgramAtStation.h"
#include "support/QuietHost.h"

namespace tavo {
namespace {

constexpr int kSamples = 100;

void FillStation(Program& program) {
    BuildAquireScreen(program.screens.frmAquire);
    program.shared.DataPath = "X:\\chl\\";
    program.shared.BackupDir = "X:\\backup\\";
    program.shared.CruiseCode = "0707SL";
    program.shared.ShipName = "Sea Lark";
    program.station.ProcNumber = "005";
    program.station.ReportPath = "X:\\chl\\chl005.prn";
    program.station.ChldbPath = "X:\\chl\\0707SLChldb.csv";
    StaInfo(program, 1).text = "93.3 70.0";
    for (int n = 1; n <= kSamples; ++n) {
        const std::array<std::string, kTableColumns> cells = {std::to_string(20 + n),
                                                              std::to_string(n),
                                                              std::to_string(5 * n),
                                                              "0.9000",
                                                              "0.5000",
                                                              "0.123",
                                                              "0.045",
                                                              "1.80",
                                                              n % 7 ? "" : "*",
                                                              "138",
                                                              "8",
                                                              "0.31",
                                                              "",
                                                              ""};
        for (int c = 0; c < kTableColumns; ++c)
            program.station.table.SetCell(n, c, cells[static_cast<std::size_t>(c)]);
    }
}

StationReport ReportLines(Program& program) {
    StationReport report;
    WriteReportHeader(program, ReportTarget::TextFile, report);
    WriteReportHeader(program, ReportTarget::Html, report);
    for (int n = 1; n <= kSamples; ++n) {
        const RowTexts row = TrimmedRowTexts(program.station.table, n);
        WriteReportRow(program, ReportTarget::TextFile, report, row);
        WriteReportRow(program, ReportTarget::Html, report, row);
    }
    EndHtmlReport(report);
    return report;
}

void BM_StationReportLines(benchmark::State& state) {
    const QTemporaryDir folder;
    testing::QuietHost host(testing::HomeMapper(folder.path().toStdString()), "");
    Program program(host, TextFiles(testing::HomeMapper(folder.path().toStdString())));
    FillStation(program);
    for (auto _ : state) benchmark::DoNotOptimize(ReportLines(program));
}
BENCHMARK(BM_StationReportLines)->Unit(benchmark::kMicrosecond);

void BM_ReportsAndExportsWritten(benchmark::State& state) {
    const QTemporaryDir folder;
    const std::filesystem::path home = folder.path().toStdString();
    testing::QuietHost host(testing::HomeMapper(home), "");
    Program program(host, TextFiles(testing::HomeMapper(home)));
    FillStation(program);
    program.files.CreateFolders("X:\\chl\\");
    program.files.CreateFolders("X:\\backup\\");
    for (auto _ : state) {
        const StationReport report = ReportLines(program);
        bool written = program.files.AppendLines(program.station.ReportPath, report.textLines) &&
                       program.files.WriteLines("X:\\chl\\chl005.htm", report.htmlLines);
        ExportFiles exports;
        PrepareExportFiles(program, exports);  // as the save does: the files open when written
        for (int n = 1; written && n <= kSamples; ++n)
            written = WriteExportLines(program, exports, TrimmedRowTexts(program.station.table, n));
        written = written && CloseExportFiles(program, exports);
        if (!written) {
            state.SkipWithError("a file could not be written");
            return;
        }
        // The files grow by a station per pass; start them again now and then, outside the timing.
        if (state.iterations() % 200 == 0) {
            state.PauseTiming();
            std::filesystem::remove_all(home / "drives/x/chl");
            program.files.CreateFolders("X:\\chl\\");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ReportsAndExportsWritten)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavo
