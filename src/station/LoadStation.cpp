#include "station/LoadStation.h"

#include <optional>
#include <vector>

#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/WindowRequests.h"
#include "station/CtdImport.h"
#include "station/ProgramLocks.h"
#include "station/SplitFields.h"
#include "station/StationFileLayout.h"
#include "station/StandardReads.h"
#include "station/StationFiles.h"
#include "station/StationRows.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr std::string_view kNotFoundQuestion =
    " not found!  Yes to create file, No to search, Cancel to load next sta.";
constexpr std::string_view kNotLoadedQuestion =
    " was not loaded!  Yes to create file, No to search, Cancel to load next sta.";
constexpr std::string_view kNotLoadedTitle = "Base File Not Loaded";
constexpr std::string_view kCreateInstruction = "Load Sample then press <spacebar>";
constexpr int kHeaderLines = 5;
constexpr int kMaxLines = kHeaderLines + kMaxSamples;
constexpr long kLastProcNumber = 999;

void Refuse(Program& program, const std::string& text) {
    Ask(program, text, std::string(kNotLoadedTitle), Buttons::OK, Icon::Warning);
}

// The lines of a base file that can be loaded; nothing (the analyst told why, when the file exists)
// otherwise. Nothing is written either way.
std::optional<std::vector<std::string>> UsableBaseFile(Program& program, const std::string& path) {
    if (!program.files.FileExists(path)) return std::nullopt;
    auto lines = program.files.ReadLines(path);
    if (!lines) {
        Refuse(program, path + " cannot be read.  Check the file and the network connection.");
        return std::nullopt;
    }
    while (lines->size() > static_cast<std::size_t>(kMaxLines) && Trim(lines->back()).empty())
        lines->pop_back();
    if (lines->size() < static_cast<std::size_t>(kHeaderLines)) {
        Refuse(program,
               path + " has only " + std::to_string(lines->size()) +
                   " lines: a base file has five header lines before its sample lines.  It was not loaded.");
        return std::nullopt;
    }
    if (lines->size() > static_cast<std::size_t>(kMaxLines)) {
        Refuse(program, path + " holds " + std::to_string(lines->size() - kHeaderLines) +
                            " sample lines: a station has at most 100 samples.  It was not loaded.");
        return std::nullopt;
    }
    return lines;
}

bool EndsInThreeDigits(std::string_view path) {
    if (path.size() < 3) return false;
    for (char c : path.substr(path.size() - 3))
        if (c < '0' || c > '9') return false;
    return true;
}

void ShowProcNumber(Program& program) {
    StaInfo(program, 0).text = program.station.ProcNumber;
}

void OpenCreationForm(Program& program) {
    RunStep(program) = std::string(kStepStart);
    SetInstruction(program, kCreateInstruction);
    RequestCreateBase(program);
}

// "No": a station file picked in the search dialog. False when the dialog was cancelled.
bool SearchForFile(Program& program, std::string& path) {
    const std::string chosen = AskForFile(program, std::string(kChlFilter), program.shared.DataPath);
    if (chosen.empty()) return false;
    if (!EndsInThreeDigits(chosen)) {
        Refuse(program, chosen +
                            " is not a station file: its name must end in the three digits of a processing "
                            "number (for example chl012).");
        return true;
    }
    path = chosen;
    program.station.ProcNumber = Right(chosen, 3);
    ShowProcNumber(program);
    ShowForm(program, program.screens.frmAquire);
    return true;
}

std::string StationNumber(long number) {
    return PadText(std::to_string(number), 3, "L", "0");
}

bool StationFileExists(Program& program, long number) {
    return program.files.FileExists(program.shared.DataPath + "chl" + StationNumber(number));
}

bool LaterBaseFileExists(Program& program) {
    for (long n = WholeNumberOf(program.station.ProcNumber) + 1; n <= kLastProcNumber; ++n)
        if (StationFileExists(program, n)) return true;
    return false;
}

// The station file nearest before the one asked for; empty when there is none.
std::string EarlierStation(Program& program) {
    for (long n = WholeNumberOf(program.station.ProcNumber) - 1; n >= 0; --n)
        if (StationFileExists(program, n)) return StationNumber(n);
    return {};
}

// "Cancel" with no later base file: no next number would ever be found, so the analyst is told once
// and chooses between creating it, searching and going back to the station before. False when the
// creation form is to open.
bool AskAtTheLastStation(Program& program, std::string& path) {
    const std::string earlier = EarlierStation(program);
    const std::string text = "No base file after chl" + program.station.ProcNumber + " is in " +
                             program.shared.DataPath + ".  Yes to create chl" + program.station.ProcNumber +
                             ", No to search" +
                             (earlier.empty() ? "." : ", Cancel to stay on station " + earlier + ".");
    const Answer answer = Ask(program, text, std::string(kNoLaterBaseFileTitle),
                              earlier.empty() ? Buttons::YesNo : Buttons::YesNoCancel, Icon::Warning);
    if (answer == Answer::No) return SearchForFile(program, path);
    if (answer != Answer::Cancel || earlier.empty()) return false;
    program.station.ProcNumber = earlier;
    path = program.shared.DataPath + "chl" + earlier;
    ShowProcNumber(program);
    ShowForm(program, program.screens.frmAquire);
    return true;
}

// "Cancel": the next processing number, while a later base file is in the data folder.
bool TryNextNumber(Program& program, std::string& path) {
    if (!LaterBaseFileExists(program)) return AskAtTheLastStation(program, path);
    program.station.ProcNumber = StationNumber(WholeNumberOf(program.station.ProcNumber) + 1);
    path = program.shared.DataPath + "chl" + program.station.ProcNumber;
    ShowProcNumber(program);
    return true;
}

// Asks until path names a file that can be loaded; false when the creation form was opened.
bool FindBaseFile(Program& program, std::string& path, std::vector<std::string>& lines) {
    for (;;) {
        if (auto usable = UsableBaseFile(program, path)) {
            lines = std::move(*usable);
            return true;
        }
        HideForm(program, program.screens.frmAquire);
        // A file that is there but was refused is not called missing.
        const bool refused = program.files.FileExists(path);
        const Answer answer =
            Ask(program, path + std::string(refused ? kNotLoadedQuestion : kNotFoundQuestion),
                std::string(refused ? kBaseFileNotLoadedTitle : kBaseFileNotFoundTitle), Buttons::YesNoCancel,
                Icon::None);
        const bool goOn = answer == Answer::No       ? SearchForFile(program, path)
                          : answer == Answer::Cancel ? TryNextNumber(program, path)
                                                     : false;
        if (!goOn) {
            OpenCreationForm(program);
            return false;
        }
    }
}

// The lines into StationRecords; returns the line numbers that held more than 14 fields.
std::vector<int> FillRecords(Program& program, const std::vector<std::string>& lines) {
    StationRecords& records = program.station.records;
    std::vector<int> overlong;
    if (!lines.empty()) records.SetField(0, 0, lines[0]);
    if (lines.size() > 1) records.SetField(1, 0, lines[1]);
    for (std::size_t k = 2; k < lines.size(); ++k) {
        if (Trim(lines[k]).empty()) continue;
        if (k >= static_cast<std::size_t>(kHeaderLines) && CountFields(lines[k]) != kStoredSampleFields) {
            // A station file of an earlier version: fields that fill their width touch.
            if (const auto fields = FixedWidthSampleFields(lines[k])) {
                for (int f = 0; f < kStoredSampleFields; ++f)
                    records.SetField(static_cast<int>(k), f, (*fields)[static_cast<std::size_t>(f)]);
                continue;
            }
        }
        SplitFields(records, lines[k], static_cast<int>(k));
        if (CountFields(lines[k]) > kRecordFields)  // fields as the split above made them
            overlong.push_back(static_cast<int>(k) + 1);
    }
    return overlong;
}

void ReportOverlongLines(Program& program, const std::string& path, const std::vector<int>& overlong) {
    if (overlong.empty()) return;
    std::string numbers;
    for (int line : overlong) numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
    Ask(program,
        (overlong.size() == 1 ? "Line " : "Lines ") + numbers + " of " + path +
            (overlong.size() == 1 ? " has" : " have") +
            " more than 14 fields; the fields after the 14th were not loaded.",
        "Base File", Buttons::OK, Icon::Warning);
}

void ShowStandardsAverages(Program& program) {
    StaInfo(program, 11).text = AverageStandardReads(program, "blk");
    StaInfo(program, 12).text = AverageStandardReads(program, program.shared.LowCoproId);
    StaInfo(program, 13).text = AverageStandardReads(program, program.shared.HighCoproId);
}

}  // namespace

bool LoadStation(Program& program, std::string& path) {
    if (!LockDataFolder(program)) return false;  // another program works in the data folder
    StationState& station = program.station;
    station.loading = true;
    struct EndOfLoad {
        bool& loading;
        ~EndOfLoad() { loading = false; }
    } endOfLoad{station.loading};
    station.records.Clear();
    station.readTimes = {};  // a station file keeps no read times
    station.ownProcNumber.clear();
    station.ownBaseFilePath.clear();
    station.castFiles.clear();
    DeriveFluorPrefix(program);
    std::vector<std::string> lines;
    if (!FindBaseFile(program, path, lines)) {
        ShowStandardsAverages(program);
        return false;
    }
    const std::vector<int> overlong = FillRecords(program, lines);
    DeriveStationFileNames(program, path);
    EnsureReadingLog(program);
    StaInfo(program, 1).text = Trim(station.records.Field(0, 0));
    // The mark is the station's own: a lab run before must not keep the off-scale warning away.
    const std::string name = Upper(StaInfo(program, 1).text);
    program.run.LabOrCalRun = Contains(name, "LAB") || Contains(name, "CAL");
    station.SampleCount = static_cast<short>(lines.size() - kHeaderLines);
    ShowForm(program, program.screens.frmAquire);
    if (!station.records.Field(5, 7).empty())
        LoadRunRows(program);
    else
        LoadFreshRows(program);
    ReportOverlongLines(program, path, overlong);
    ImportCtdHeader(program);
    ImportCtdMarks(program);
    program.station.filtrationAtLoad = FiltrationShown(program);
    ShowStandardsAverages(program);
    RequestRestoreRun(program);
    return true;
}

}  // namespace tavo
