#include "output/StationSave.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveFiles.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "model/AquireScreen.h"
#include "model/WhatsNextScreen.h"
#include "output/CruiseRecord.h"
#include "output/DatabaseExports.h"
#include "output/PreviousStationFile.h"
#include "output/RowTexts.h"
#include "output/StationFile.h"
#include "output/StationReport.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

// One write of the save. Prepare puts on the disk what can go ahead of the writes before it
// without changing any file (the new bytes of a replaced file, under a temporary name); Commit
// does the write itself. Each is true when done; a failed one is tried again from Prepare.
struct SaveWrite {
    std::function<bool()> commit;
    std::function<bool()> prepare = [] { return true; };
    std::function<void()> discard = [] {};
    bool builtFromEarlier = false;  // prepared only once the writes before it are done
    bool onlyWithNext = false;      // pointless without the write after it (a keep without its replacement)
    std::string what = {};          // what the analyst is told is missing when it fails for good
};

// A station file of the save, written whole: the station's own, or a further cast's (a file that
// was not there, was empty or held that cast before).
struct StationFileText {
    std::string path;
    std::vector<std::string> lines;
};

// Everything the save writes, prepared before the first write.
struct SaveText {
    KeepPlan keep;
    std::vector<StationFileText> stationFiles;
    std::string reportPath;
    std::string htmlPath;
    StationReport report;
    ExportFiles exports;                // lines gathered, files opened only when they are written
    std::vector<CruiseStation> cruise;  // one per processing number, for the cruise database
    std::vector<std::string> archivesNotWritten;
    std::vector<std::string> qualityNotices;  // per processing number of the save
};

bool StartsNewCast(int row, const RowTexts& texts) {
    return row != 1 && NumberOf(texts[kColSample]) == 1;
}

constexpr long kLastProcNumber = 999;
constexpr std::string_view kCastTitle = "Second Cast";

std::string ProcNumberText(long number) {
    return PadText(std::to_string(number), 3, "L", "0");
}

std::string StationFileOf(const Program& program, const std::string& procNumber) {
    return program.shared.DataPath + "chl" + procNumber;
}

bool IsOwnCastFile(const StationState& station, const std::string& path) {
    return std::find(station.castFiles.begin(), station.castFiles.end(), path) != station.castFiles.end();
}

// A cast goes only into a file that is not there, holds nothing, or holds this table's own cast
// from an earlier save: never into another station's file, run or not.
bool TakesCast(const Program& program, const std::string& path) {
    if (IsOwnCastFile(program.station, path) || !program.files.FileExists(path)) return true;
    const auto lines = program.files.ReadLines(path);
    return lines && std::all_of(lines->begin(), lines->end(),
                                [](const std::string& line) { return Trim(line).empty(); });
}

// The next processing number whose file takes the cast; empty when there is none up to 999.
std::string NextCastNumber(const Program& program) {
    for (long n = WholeNumberOf(program.station.ProcNumber) + 1; n <= kLastProcNumber; ++n)
        if (TakesCast(program, StationFileOf(program, ProcNumberText(n)))) return ProcNumberText(n);
    return {};
}

// Says where the cast went and which station files it passed by.
void TellCast(Program& program, int row, long firstTried, const std::string& number) {
    const std::string start = "The table holds another cast from row " + std::to_string(row) +
                              " on (its bottle numbers start again at 1): ";
    if (number.empty()) {
        Ask(program,
            start + "no processing number after " + program.station.ProcNumber +
                " up to 999 has a free station file, so it stays in " + program.station.BaseFilePath + ".",
            std::string(kCastTitle), Buttons::OK, Icon::Warning);
        return;
    }
    std::string text =
        start + "it is saved as station " + number + ", " + StationFileOf(program, number) + ".";
    const long passed = WholeNumberOf(number) - firstTried;
    const std::string first = StationFileOf(program, ProcNumberText(firstTried));
    if (passed == 1) text += "  " + first + " holds another station and is left as it is.";
    if (passed > 1)
        text += "  " + first + " to chl" + ProcNumberText(WholeNumberOf(number) - 1) +
                " hold other stations and are left as they are.";
    Ask(program, text, std::string(kCastTitle), Buttons::OK, Icon::None);
}

// Another cast in the table: the next processing number whose file is free and its file names,
// false when there is none. The result log keeps its name; the report text file of this save
// stays the one it started with.
bool StartNextProcNumber(Program& program, int row) {
    StationState& station = program.station;
    const std::string number = NextCastNumber(program);
    TellCast(program, row, WholeNumberOf(station.ProcNumber) + 1, number);
    if (number.empty()) return false;
    if (station.ownProcNumber.empty()) {
        station.ownProcNumber = station.ProcNumber;
        station.ownBaseFilePath = station.BaseFilePath;
    }
    station.ProcNumber = number;
    StaInfo(program, 0).text = station.ProcNumber;
    station.BaseFilePath = StationFileOf(program, number);
    if (!IsOwnCastFile(station, station.BaseFilePath)) station.castFiles.push_back(station.BaseFilePath);
    const std::string resultLog = station.BackupResultLog;
    DeriveStationFileNames(program, station.BaseFilePath);
    station.BackupResultLog = resultLog;
    return true;
}

// A table whose casts an earlier save split off is saved again from the station's own number.
void StartFromOwnNumber(Program& program) {
    StationState& station = program.station;
    if (station.ownProcNumber.empty()) return;
    station.ProcNumber = station.ownProcNumber;
    StaInfo(program, 0).text = station.ProcNumber;
    station.BaseFilePath = station.ownBaseFilePath;
    const std::string resultLog = station.BackupResultLog;
    DeriveStationFileNames(program, station.BaseFilePath);
    station.BackupResultLog = resultLog;
}

// Builds the station files, reports and export lines in the order the rows come; the printer gets
// its lines now.
void PrepareText(Program& program, SaveText& text, bool printer, bool access) {
    StationState& station = program.station;
    StartFromOwnNumber(program);
    text.keep = PlanKeptFiles(program.files, station.BaseFilePath, SaveStamp(program.host.Now()));
    text.reportPath = station.ReportPath;
    text.htmlPath = HtmlReportPath(text.keep.stationPath);
    text.stationFiles.push_back({text.keep.stationPath, StationFileHeaderLines(program)});
    text.cruise.push_back(CruiseStationOfSave(program, text.stationFiles.back().lines, 1));
    WriteReportHeader(program, ReportTarget::TextFile, text.report);
    WriteReportHeader(program, ReportTarget::Html, text.report);
    if (printer) WriteReportHeader(program, ReportTarget::Printer, text.report);
    const int lastRow = std::min<int>(station.CurrentRow, kTableRows - 1);
    for (int i = 1; i <= lastRow; ++i) {
        const RowTexts row = TrimmedRowTexts(station.table, i);
        if (StartsNewCast(i, row) && StartNextProcNumber(program, i)) {
            text.stationFiles.push_back({station.BaseFilePath, StationFileHeaderLines(program)});
            text.cruise.push_back(CruiseStationOfSave(program, text.stationFiles.back().lines,
                                                      static_cast<int>(text.cruise.size()) + 1));
            WriteReportHeader(program, ReportTarget::TextFile, text.report);
        }
        text.stationFiles.back().lines.push_back(StationFileSampleLine(row));
        text.cruise.back().samples.push_back(
            CruiseSampleOfRow(i, row, station.readTimes[static_cast<std::size_t>(i)]));
        if (printer) WriteReportRow(program, ReportTarget::Printer, text.report, row);
        WriteReportRow(program, ReportTarget::TextFile, text.report, row);
        WriteReportRow(program, ReportTarget::Html, text.report, row);
        if (access) WriteExportLines(program, text.exports, row);
    }
    AddBottleTripsOfSave(program, text.cruise);
    EndHtmlReport(text.report);
}

// Lines added to a file. A file that is not there yet is created whole through a temporary file,
// which goes ahead with the others; one that is there (or has appeared since) gets them appended.
// lines gives the lines at the write's start (none: nothing to add), nothing when they cannot be had.
SaveWrite Addition(const TextFiles& files, std::string path,
                   std::function<std::optional<std::vector<std::string>>()> lines) {
    struct State {
        std::vector<std::string> lines;
        std::optional<PendingFile> pending;
    };
    auto state = std::make_shared<State>();
    SaveWrite write;
    write.prepare = [&files, path, lines, state] {
        auto given = lines();
        if (!given) return false;
        state->lines = std::move(*given);
        if (state->lines.empty() || files.FileExists(path)) return true;
        state->pending = files.PrepareLines(path, state->lines);
        return state->pending.has_value();
    };
    write.commit = [&files, path, state] {
        if (state->lines.empty()) return true;
        if (state->pending && !files.FileExists(path)) return files.PutInPlace(*state->pending);
        if (state->pending) files.Discard(*state->pending);
        state->pending.reset();
        return files.AppendLines(path, state->lines);
    };
    write.discard = [&files, state] {
        if (state->pending) files.Discard(*state->pending);
        state->pending.reset();
    };
    return write;
}

// The configuration as it is on disk, before this station is recorded in it, goes to its history;
// without a configuration file there is nothing to add.
SaveWrite HistoryAddition(Program& program) {
    const TextFiles& files = program.files;
    return Addition(files, ConfigurationHistoryPath(program.station.ProcNumber),
                    [&files]() -> std::optional<std::vector<std::string>> {
                        if (!files.FileExists(kConfigurationPath)) return std::vector<std::string>();
                        return files.ReadLines(kConfigurationPath);
                    });
}

// A file replaced whole: its new bytes go ahead to a synced temporary file, and the write renames
// that over the file.
SaveWrite Replacement(const TextFiles& files, const std::string& path, const std::vector<std::string>& lines,
                      AtLink atLink = AtLink::WriteTarget) {
    auto pending = std::make_shared<std::optional<PendingFile>>();
    SaveWrite write;
    write.prepare = [&files, &path, &lines, pending, atLink] {
        *pending = files.PrepareLines(path, lines, atLink);
        return pending->has_value();
    };
    write.commit = [&files, pending] { return pending->has_value() && files.PutInPlace(**pending); };
    write.discard = [&files, pending] {
        if (*pending) files.Discard(**pending);
        pending->reset();
    };
    return write;
}

std::vector<SaveWrite> Writes(Program& program, const std::shared_ptr<SaveText>& text, bool access) {
    const TextFiles& files = program.files;
    std::vector<SaveWrite> writes;
    const auto named = [](SaveWrite write, std::string what) {
        write.what = std::move(what);
        return write;
    };
    for (const KeptFile& kept : text->keep.files)
        writes.push_back({.commit = [&files, kept] { return KeepFile(files, kept); },
                          .onlyWithNext = true,
                          .what = "the station file " + text->keep.stationPath + " (the file before it could not "
                                  "be kept)"});
    for (const StationFileText& file : text->stationFiles)
        writes.push_back(named(Replacement(files, file.path, file.lines), "the station file " + file.path));
    writes.push_back(
        named(Addition(files, text->reportPath, [text] { return std::optional(text->report.textLines); }),
              "the report text file " + text->reportPath));
    // Made anew from the table at every save: a link at its name is replaced, never written through.
    writes.push_back(named(Replacement(files, text->htmlPath, text->report.htmlLines, AtLink::ReplaceLink),
                           "the HTML report " + text->htmlPath));
    writes.push_back({[&program, text] { return WriteCruiseDatabase(program, text->cruise); }});
    if (access)
        writes.push_back({.commit = [&program, text] { return CloseExportFiles(program, text->exports); },
                          .what = "the database exports " + text->exports.cruisePath + " and " +
                                  text->exports.stationPath});
    else
        writes.push_back({.commit = [&program] { return WriteBackupStationLine(program); },
                          .what = "the station's line in the backup folder " + program.shared.BackupDir});
    writes.push_back(named(HistoryAddition(program),
                           "the copy of tavo.cfg in " + ConfigurationHistoryPath(program.station.ProcNumber)));
    SaveWrite archive{[&program, text] { return WriteArchiveFilesOfSave(program, &text->archivesNotWritten); }};
    archive.builtFromEarlier = true;  // from the cruise database as the save left it
    writes.push_back(archive);
    SaveWrite quality{[&program, text] {
        std::vector<std::string> numbers;
        for (const CruiseStation& s : text->cruise) numbers.push_back(s.procNumber);
        text->qualityNotices.clear();
        return WriteQualityPageOfSave(program, numbers, &text->archivesNotWritten, &text->qualityNotices);
    }};
    quality.builtFromEarlier = true;
    writes.push_back(quality);
    return writes;
}

// What is written stays on the disk while the question waits.
bool AskToTryAgain(Program& program) {
    program.files.SyncHeldFolders();
    program.files.HoldFolderSyncs();
    return Ask(program, std::string(kSaveFailureText), std::string(kSaveFailureTitle), Buttons::OKCancel,
               Icon::None) == Answer::OK;
}

// Prepares every write that can go ahead (so the new files reach the disk one after another,
// before the first is put in place), then does the writes in order. A failed step asks: OK tries
// it again, Cancel gives up that write and goes on with the others (a file is kept only when the
// station file that replaces it is written, and replaced only once it is kept).
enum class Outcome { Written, Failed, LeftOut };  // left out: with a write that failed

std::vector<Outcome> RunWrites(Program& program, const std::vector<SaveWrite>& writes) {
    std::vector<bool> prepared(writes.size(), false);
    std::vector<bool> givenUp(writes.size(), false);
    std::vector<Outcome> outcome(writes.size(), Outcome::Written);
    std::size_t done = 0;  // every write before it is written or given up
    const auto giveUp = [&](std::size_t i) {
        std::size_t first = i;
        while (first > done && writes[first - 1].onlyWithNext) --first;
        std::size_t last = i;
        while (last + 1 < writes.size() && writes[last].onlyWithNext) ++last;
        for (std::size_t k = first; k <= last; ++k) {
            if (prepared[k]) writes[k].discard();
            prepared[k] = false;
            givenUp[k] = true;
            outcome[k] = k == i ? Outcome::Failed : Outcome::LeftOut;
        }
    };
    const auto prepare = [&](std::size_t i) {
        while (!writes[i].prepare())
            if (!AskToTryAgain(program)) return false;
        prepared[i] = true;
        return true;
    };
    while (done < writes.size()) {
        for (std::size_t i = done; i < writes.size() && (i == done || !writes[i].builtFromEarlier); ++i)
            if (!givenUp[i] && !prepared[i] && !prepare(i)) giveUp(i);
        while (done < writes.size() && (givenUp[done] || prepared[done])) {
            if (givenUp[done] || writes[done].commit()) {
                prepared[done] = false;
                ++done;
                continue;
            }
            writes[done].discard();
            prepared[done] = false;
            if (!AskToTryAgain(program) || !prepare(done)) giveUp(done);
        }
    }
    return outcome;
}

// What needs a look stays in the status bar, beside the keys, until the next save: the analyst
// sees it before the next station starts, and nothing waits for an answer.
void ShowQualityNotice(Program& program, const std::vector<std::string>& notices) {
    std::string text;
    for (const std::string& notice : notices)
        if (!notice.empty()) text += (text.empty() ? "" : "; ") + notice;
    if (!text.empty()) text += " (see the quality page)";
    if (Control* panel = QualityNoticePanel(program)) {
        panel->text = text;
        panel->visible = !text.empty();
    }
}

// A station the save could not write everywhere is said, with what it misses.
void TellMissing(Program& program, const std::vector<SaveWrite>& writes, const std::vector<Outcome>& outcome,
                 const SaveText& text) {
    std::string list;
    for (std::size_t i = 0; i < writes.size(); ++i)
        if (outcome[i] == Outcome::Failed && !writes[i].what.empty())
            list += (list.empty() ? "" : "; ") + writes[i].what;
    for (const std::string& path : text.archivesNotWritten)
        list += (list.empty() ? "" : "; ") + ("the archive file " + path);
    if (list.empty()) return;
    const StationState& station = program.station;
    const std::string number = station.ownProcNumber.empty() ? station.ProcNumber : station.ownProcNumber;
    Ask(program,
        "Station " + number + " was not written to " + list +
            ".  Once the fault is mended, save the station again to write what is missing.",
        std::string(kSaveIncompleteTitle), Buttons::OK, Icon::Warning);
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
    // Each folder of the save is synced once, at its end; each file's bytes before its new name.
    program.files.HoldFolderSyncs();
    const std::vector<Outcome> outcome = RunWrites(program, writes);
    program.files.SyncHeldFolders();
    const auto written = [](Outcome o) { return o == Outcome::Written; };
    result.stationFileWritten = std::all_of(outcome.begin(), outcome.begin() + stationWrites, written);
    result.complete = std::all_of(outcome.begin(), outcome.end(), written) && text->archivesNotWritten.empty();
    TellMissing(program, writes, outcome, *text);
    ShowQualityNotice(program, text->qualityNotices);
    if (result.complete && nextStation) program.host.EndDocument();
    program.station.saving = false;
    return result;
}

}  // namespace tavo
