#include "output/StationSave.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveFiles.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "model/AquireScreen.h"
#include "model/WhatsNextScreen.h"
#include "output/DatabaseExports.h"
#include "output/PreviousStationFile.h"
#include "output/RowTexts.h"
#include "output/StationFile.h"
#include "output/StationReport.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

// One write of the save; true when it reached the disk. A failed one is tried again from the start.
using SaveWrite = std::function<bool()>;

// A station file of the save: the first replaces the station's file, a second cast's is appended to.
struct StationFileText {
    std::string path;
    std::vector<std::string> lines;
    bool append = false;
};

// Everything the save writes, prepared before the first write.
struct SaveText {
    KeepPlan keep;
    std::vector<StationFileText> stationFiles;
    std::string reportPath;
    std::string htmlPath;
    StationReport report;
    ExportFiles exports;  // lines gathered, files opened only when they are written
};

bool StartsNewCast(int row, const RowTexts& texts) {
    return row != 1 && NumberOf(texts[kColSample]) == 1;
}

// A second cast in the table: the next processing number and its file names. The result log keeps
// its name; the report text file of this save stays the one it started with.
void StartNextProcNumber(Program& program) {
    StationState& station = program.station;
    station.ProcNumber = PadText(std::to_string(WholeNumberOf(station.ProcNumber) + 1), 3, "L", "0");
    StaInfo(program, 0).text = station.ProcNumber;
    station.BaseFilePath = program.shared.DataPath + "chl" + station.ProcNumber;
    const std::string resultLog = station.BackupResultLog;
    DeriveStationFileNames(program, station.BaseFilePath);
    station.BackupResultLog = resultLog;
}

// Builds the station files, reports and export lines in the order the rows come; the printer gets
// its lines now.
void PrepareText(Program& program, SaveText& text, bool printer, bool access) {
    StationState& station = program.station;
    text.keep = PlanKeptFiles(program.files, station.BaseFilePath, SaveStamp(program.host.Now()));
    text.reportPath = station.ReportPath;
    text.htmlPath = HtmlReportPath(text.keep.stationPath);
    text.stationFiles.push_back({text.keep.stationPath, StationFileHeaderLines(program), false});
    WriteReportHeader(program, ReportTarget::TextFile, text.report);
    WriteReportHeader(program, ReportTarget::Html, text.report);
    if (printer) WriteReportHeader(program, ReportTarget::Printer, text.report);
    const int lastRow = std::min<int>(station.CurrentRow, kTableRows - 1);
    for (int i = 1; i <= lastRow; ++i) {
        const RowTexts row = TrimmedRowTexts(station.table, i);
        if (StartsNewCast(i, row)) {
            StartNextProcNumber(program);
            text.stationFiles.push_back({station.BaseFilePath, StationFileHeaderLines(program), true});
            WriteReportHeader(program, ReportTarget::TextFile, text.report);
        }
        text.stationFiles.back().lines.push_back(StationFileSampleLine(row));
        if (printer) WriteReportRow(program, ReportTarget::Printer, text.report, row);
        WriteReportRow(program, ReportTarget::TextFile, text.report, row);
        WriteReportRow(program, ReportTarget::Html, text.report, row);
        if (access) WriteExportLines(program, text.exports, row);
    }
    EndHtmlReport(text.report);
}

// The configuration as it is on disk, before this station is recorded in it.
bool AppendHistory(Program& program) {
    if (!program.files.FileExists(kConfigurationPath)) return true;
    const auto lines = program.files.ReadLines(kConfigurationPath);
    return lines && program.files.AppendLines(ConfigurationHistoryPath(program.station.ProcNumber), *lines);
}

std::vector<SaveWrite> Writes(Program& program, const std::shared_ptr<SaveText>& text, bool access) {
    const TextFiles& files = program.files;
    std::vector<SaveWrite> writes;
    for (const KeptFile& kept : text->keep.files)
        writes.push_back([&files, kept] { return KeepFiles(files, {kept}); });
    for (const StationFileText& file : text->stationFiles)
        writes.push_back([&files, &file] {
            return file.append ? files.AppendLines(file.path, file.lines)
                               : files.WriteLines(file.path, file.lines);
        });
    writes.push_back([&files, text] { return files.AppendLines(text->reportPath, text->report.textLines); });
    writes.push_back([&files, text] { return files.WriteLines(text->htmlPath, text->report.htmlLines); });
    if (access)
        writes.push_back([&program, text] { return CloseExportFiles(program, text->exports); });
    else
        writes.push_back([&program] { return WriteBackupStationLine(program); });
    writes.push_back([&program] { return AppendHistory(program); });
    writes.push_back([&program] { return WriteArchiveFilesOfSave(program); });
    return writes;
}

}  // namespace

SaveResult SaveStation(Program& program) {
    SaveResult result;
    if (program.station.saving) return result;  // a second press while the first save asks
    program.station.saving = true;
    const bool printer = PrinterOnline(program);
    const bool access = AccessFile(program);
    const bool nextStation = NextStationChosen(program);
    auto text = std::make_shared<SaveText>();
    PrepareText(program, *text, printer, access);
    const std::vector<SaveWrite> writes = Writes(program, text, access);
    const std::size_t stationWrites = text->keep.files.size() + text->stationFiles.size();
    std::size_t next = 0;
    while (next < writes.size()) {
        if (writes[next]()) {
            ++next;
            continue;
        }
        if (Ask(program, std::string(kSaveFailureText), std::string(kSaveFailureTitle), Buttons::OKCancel,
                Icon::None) != Answer::OK)
            break;
    }
    result.stationFileWritten = next >= stationWrites;
    result.complete = next == writes.size();
    if (result.complete && nextStation) program.host.EndDocument();
    program.station.saving = false;
    return result;
}

}  // namespace tavo
