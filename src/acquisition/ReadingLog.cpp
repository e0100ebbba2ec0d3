#include "acquisition/ReadingLog.h"

#include <array>

#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "station/WriteRetry.h"

namespace tavo {
namespace {

// The commas before and after the raw and average pair of a step, so every line has 14 fields.
struct PairPlace {
    std::string_view before;
    std::string_view after;
};
constexpr PairPlace kRawPair{",", ",,,,,,,"};
constexpr PairPlace kRbPair{",,,", ",,,,,"};
constexpr PairPlace kAcidPair{",,,,,", ",,,"};
constexpr PairPlace kRaPair{",,,,,,,", ","};

PairPlace PairFor(std::string_view step) {
    if (step == kStepReadingSample || step == kStepSaveRb) return kRbPair;
    if (step == kStepAcidify || step == kStepAcidified) return kAcidPair;
    if (step == kStepReadingRa || step == kStepSaveRa) return kRaPair;
    return kRawPair;
}

}  // namespace

std::string TimerLine(Program& program) {
    const StationState& station = program.station;
    const Screen& screen = program.screens.frmAquire;
    const std::string& step = RunStep(program);
    const PairPlace pair = PairFor(step);
    return station.ProcNumber + "," + station.records.Field(station.CurrentRow + 4, 1) + "," + step + "," +
           program.run.LogStamp + std::string(pair.before) + program.reader.LastRawText + "," +
           screen.At("txtReading").text + std::string(pair.after) + screen.At("txtStats", 1).text;
}

void WriteLogLine(Program& program) {
    const DateTime now = program.host.Now();
    program.run.LogStamp = ShortDate(now) + "," + LongTime(now);
    AppendToReadingLogs(program, TimerLine(program), "");
}

void AppendToReadingLogs(Program& program, const std::string& line, std::string_view backupMark) {
    AppendWithRetry(program, program.station.ReadingLog, line);
    AppendWithRetry(program, program.station.ReadingLogBackup, line + std::string(backupMark));
}

}  // namespace tavo
