/*
 * Gathers one saved CAL run from up to three files that share a path: the station file, the HTML
 * report and the reading log. The station file is required, and a missing, rowless or unread one
 * ends the reading with a message. The other two only add standards and the run's date, so their
 * absence is no error. The order of the calls matters: the log's solid standards are put in front
 * of the copros already collected.
 */
#include "calibration/CalibrationRunFile.h"

#include <vector>

#include "common/Text.h"
#include "model/RunSteps.h"
#include "output/CruiseRebuild.h"
#include "output/CruiseRecord.h"

namespace tavo {
namespace {

constexpr std::size_t kHeaderLines = 5;
constexpr std::size_t kReportLeftWidth = 34;
constexpr std::size_t kLogFields = 14;

// Spaces and other separators differ: a run of spaces counts as one, while empty fields between
// commas are kept so positions hold. "a  b" gives two fields, "a,,b" three.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (c == separator) {
            if (separator != ' ' || !field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (separator != ' ' || !field.empty()) fields.push_back(field);
    return fields;
}

std::optional<double> FirstValue(const std::string& line) {
    const std::vector<std::string> fields = Split(line, ' ');
    return fields.empty() ? std::nullopt : StoredNumber(fields[0]);
}

void ReadCopros(const std::vector<std::string>& html, CalibrationRun& run) {
    for (const std::string& line : html)
        if (line.rfind(std::string(kReportLeftWidth, ' '), 0) == 0)
            if (const std::optional<ReportCopro> copro = ReportCoproOf(line))
                run.standards.push_back({"Copro " + copro->id, copro->begin, copro->end});
}

// The shown average of the last timer line in each save step of a solid standard, and the date
// of the last timer line.
void ReadLog(const std::vector<std::string>& log, CalibrationRun& run) {
    std::optional<double> low, high;
    for (const std::string& line : log) {
        const std::vector<std::string> f = Split(line, ',');
        // The exact count drops other lines and keeps the indexes below in range.
        if (f.size() != kLogFields) continue;
        // Each later line overwrites the earlier one, so the last valid stamp and the last average
        // of each step remain.
        if (const std::string stamp = IsoLocal(f[3] + " " + f[4]); !stamp.empty()) run.runDate = stamp;
        if (f[2] == kStepSaveLowStandard) low = StoredNumber(f[6]);
        if (f[2] == kStepSaveHighStandard) high = StoredNumber(f[6]);
    }
    if (low) run.standards.insert(run.standards.begin(), {"Low Standard", low, std::nullopt});
    // High goes to position 1 behind low, or to the front when there is no low.
    if (high) run.standards.insert(run.standards.begin() + (low ? 1 : 0), {"High Standard", high, std::nullopt});
}

}  // namespace

RunRead ReadCalibrationRun(const TextFiles& files, const std::string& dataPath, const std::string& procNumber) {
    RunRead read;
    const std::string path = dataPath + "chl" + procNumber;
    std::string why;
    const auto lines = files.ReadLines(path, &why);
    if (!lines) {
        read.error = "there is no saved station " + procNumber + ": " + files.NativePath(path) +
                     (why.empty() ? " is not there" : " cannot be read (" + why + ")");
        return read;
    }
    if (lines->size() <= kHeaderLines) {
        read.error = "station " + procNumber + " has no rows: " + files.NativePath(path);
        return read;
    }
    CalibrationRun run;
    run.procNumber = procNumber;
    run.lineStation = Trim((*lines)[0]);
    run.fluorometer = Trim((*lines)[1]);
    run.beginBlank = FirstValue((*lines)[2]);
    // Equal lines mean the end blank was not read apart, so it stays unset.
    if (Trim((*lines)[3]) != Trim((*lines)[2])) run.endBlank = FirstValue((*lines)[3]);
    bool anyReading = false;
    for (std::size_t i = kHeaderLines; i < lines->size(); ++i) {
        const std::vector<std::string> f = SampleLineFields((*lines)[i]);
        const auto reading = [&](std::size_t index) {
            return index < f.size() ? StoredReadingValue(f[index]) : std::nullopt;
        };
        // A line too short for a field counts as a skipped reading. The first line after the
        // header, index 5, is row 1.
        RunReading r{static_cast<int>(i - kHeaderLines + 1), reading(7), reading(8)};
        anyReading = anyReading || r.rb;
        run.rows.push_back(r);
    }
    // A reading before the acid in any one row is enough.
    if (!anyReading) {
        read.error = "station " + procNumber + " has not been run: its file holds no readings";
        return read;
    }
    if (const auto html = files.ReadLines(path + ".htm")) ReadCopros(*html, run);
    if (const auto log = files.ReadLines(path + ".csv")) ReadLog(*log, run);
    read.run = std::move(run);
    return read;
}

}  // namespace tavo
