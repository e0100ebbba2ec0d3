#include "acquisition/ReadingLog.h"

#include <algorithm>
#include <array>

#include "acquisition/FluorometerReader.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "station/StationFiles.h"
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

// Lines of a catch-up written, and synced, together: ten minutes of one-second intervals.
constexpr std::size_t kCatchUpBatch = 600;

// A question open for days (or a clock set forward meanwhile) fills at most this much of the log.
constexpr long long kLongestCatchUpMs = 24LL * 3600 * 1000;

// LogStamp for a moment of the clock a little before now.
std::string StampAt(Program& program, long long ms) {
    long long nowMs = program.host.ClockMs();
    DateTime now = program.host.Now();
    if (const long long again = program.host.ClockMs(); again / 1000 != nowMs / 1000) {
        nowMs = again;
        now = program.host.Now();
    }
    const DateTime then = AddSeconds(now, ms / 1000 - nowMs / 1000);
    return ShortDate(then) + "," + LongTime(then);
}

}  // namespace

namespace {

// The timer line of the interval at atMs (the clock's milliseconds).
std::string TimerLineAt(Program& program, long long atMs) {
    const StationState& station = program.station;
    const Screen& screen = program.screens.frmAquire;
    const std::string& step = RunStep(program);
    const PairPlace pair = PairFor(step);
    // While the port is lost or silent the last reading is old: the line leaves its raw fields empty
    // rather than log again a reading that did not come.
    const bool fresh = !PortSilentAt(program, atMs);
    return station.ProcNumber + "," + station.records.Field(station.CurrentRow + 4, 1) + "," + step + "," +
           program.run.LogStamp + std::string(pair.before) + (fresh ? program.reader.LastRawText : "") + "," +
           screen.At("txtReading").text + std::string(pair.after) +
           (fresh ? screen.At("txtStats", 1).text : std::string());
}

}  // namespace

std::string TimerLine(Program& program) {
    return TimerLineAt(program, program.host.ClockMs());
}

void WriteLogLine(Program& program) {
    RunState& run = program.run;
    const long long tickMs = program.host.ClockMs();
    // The timer's own tick for the interval whose line was just written when a question closed.
    if (run.lastLogCaughtUp && tickMs - run.lastLogMs < run.logIntervalMs / 2) {
        run.lastLogCaughtUp = false;
        return;
    }
    // A tick while the catch-up keeps the windows drawn: its interval is the catch-up's to write.
    if (run.catchingUpLog) return;
    const DateTime now = program.host.Now();
    run.LogStamp = ShortDate(now) + "," + LongTime(now);
    run.lastLogMs = tickMs;
    run.lastLogCaughtUp = false;
    run.writingLogLine = true;
    const bool written = AppendToReadingLogs(program, TimerLine(program), "");
    run.writingLogLine = false;
    // A question of this line's own (a failed write) held the timer up: its intervals follow it.
    if (written) CatchUpLogLines(program, tickMs);
}

void CatchUpLogLines(Program& program, long long openedMs) {
    RunState& run = program.run;
    const long long interval = run.logIntervalMs;
    if (run.writingLogLine || run.catchingUpLog || interval <= 0 || !program.host.LogTimerRunning()) return;
    // Between two stations, or while the save renames their files, a line has no log to go to:
    // the intervals of those questions stay without lines, as the timer's own ticks would.
    if (program.station.loading || program.station.saving) {
        run.lastLogMs = std::max(run.lastLogMs, program.host.ClockMs() - interval);
        return;
    }
    run.catchingUpLog = true;
    const long long closedMs = program.host.ClockMs();
    // The intervals due while the question was open; one due before it was no tick it held up.
    long long due = run.lastLogMs + interval;
    if (due <= openedMs) due += (openedMs - due) / interval * interval + interval;
    due = std::max(due, closedMs - kLongestCatchUpMs);
    // Written a batch at a time, each reaching the disk with one sync per file; a long question
    // (hours) takes a while even so, so the host shows how far it is and keeps the windows drawn.
    // A batch's retry question may take a while too: the intervals it takes are due as well.
    const long long firstDue = due;
    bool progressShown = false;
    while (due <= program.host.ClockMs()) {
        std::vector<std::string> batch;
        for (; due <= program.host.ClockMs() && batch.size() < kCatchUpBatch; due += interval) {
            run.LogStamp = StampAt(program, due);
            run.lastLogMs = due;
            run.lastLogCaughtUp = true;
            batch.push_back(TimerLineAt(program, due));
        }
        if (!AppendToReadingLogs(program, batch)) break;  // Cancel: go on without them
        if (due > program.host.ClockMs()) break;
        const long long left = (program.host.ClockMs() - due) / interval + 1;
        const long long done = (due - firstDue) / interval;
        program.host.ShowProgress(std::string(kCatchUpProgressTitle),
                                  "Writing the reading log lines of the " + std::to_string(done + left) +
                                      " log intervals the question held up: " + std::to_string(done) +
                                      " written.",
                                  done, done + left);
        progressShown = true;
    }
    if (progressShown) program.host.EndProgress();
    run.catchingUpLog = false;
}

namespace {

// Appends the lines to the log at path, asking to retry a failed write. The path is looked up on
// the disk (names compared without regard to case, folder by folder) when the station's files
// were named, again after a failed write, and when the file found is no longer there (renamed).
// The file stays open from one line to the next while its name still leads to it.
bool AppendToLog(Program& program, ResolvedFile& resolved, const std::string& path,
                 const std::vector<std::string>& lines, std::string_view header) {
    using Kept = TextFiles::Kept;
    const TextFiles& files = program.files;
    while (true) {
        Kept done = Kept::Missing;
        if (!resolved.file.empty() && resolved.path == path)
            done = files.AppendLinesKept(resolved.file, lines);
        if (done == Kept::Missing) {
            resolved = {path, files.NativeFile(path)};
            done = files.AppendLinesKept(resolved.file, lines);
        }
        // Gone with its folder's contents: the log starts again with its header.
        if (done == Kept::Missing)
            done = files.AppendLinesTo(resolved.file, lines, header) ? Kept::Written : Kept::Failed;
        if (done == Kept::Written) return true;
        resolved = {};
        if (!AskToRetryWrite(program)) return false;
    }
}

}  // namespace

bool AppendToReadingLogs(Program& program, const std::string& line, std::string_view backupMark) {
    StationState& station = program.station;
    // The log may have gone with its folder's contents since the load: it starts again with its header.
    const bool log =
        AppendToLog(program, station.readingLogFile, station.ReadingLog, {line}, kReadingLogHeader);
    const bool backup = AppendToLog(program, station.readingLogBackupFile, station.ReadingLogBackup,
                                    {line + std::string(backupMark)}, {});
    return log && backup;
}

bool AppendToReadingLogs(Program& program, const std::vector<std::string>& lines) {
    StationState& station = program.station;
    const bool log =
        AppendToLog(program, station.readingLogFile, station.ReadingLog, lines, kReadingLogHeader);
    const bool backup =
        AppendToLog(program, station.readingLogBackupFile, station.ReadingLogBackup, lines, {});
    return log && backup;
}

}  // namespace tavo
