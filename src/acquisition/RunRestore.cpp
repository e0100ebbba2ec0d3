#include "acquisition/RunRestore.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "acquisition/ModeOptions.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "model/WindowRequests.h"
#include "output/PigmentCalculation.h"
#include "station/StationFiles.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr std::string_view kRestoreTitle = "Restore Readings?";
constexpr std::size_t kRecordLineFields = 13;  // a sample's record line, fields 0..12
constexpr std::size_t kSkipLineFields = 9;     // a skipped sample's, fields 0..8
constexpr int kMatchedFields = 5;              // "2", S#, Dpt, FilV, ExV name the row
constexpr int kRbField = 7;
constexpr int kRaField = 8;
constexpr int kSamplesOption = 3;

struct Readings {
    std::string rb;
    std::string ra;
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

bool NamesRow(const Program& program, const std::vector<std::string>& fields, int row) {
    for (int f = 0; f < kMatchedFields; ++f)
        if (Trim(program.station.records.Field(row + 4, f)) != Trim(fields[static_cast<std::size_t>(f)]))
            return false;
    return true;
}

// The row a record line belongs to: the run moves down the table, so the first matching row after
// the last one restored; a matching row at or before it is a sample read again.
int RowOf(const Program& program, const std::vector<std::string>& fields, int lastRow) {
    int again = 0;
    for (int row = 1; row <= program.station.SampleCount; ++row) {
        if (!NamesRow(program, fields, row)) continue;
        if (row > lastRow) return row;
        again = row;
    }
    return again;
}

bool SameReading(const std::string& table, const std::string& logged) {
    return !Trim(table).empty() && std::abs(NumberOf(table) - NumberOf(logged)) < 0.00005;
}

// The readings of the log's record and skip lines that the table does not have, by row.
std::map<int, Readings> ReadingsToRestore(const Program& program, const std::vector<std::string>& lines) {
    std::map<int, Readings> found;
    int lastRow = 0;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() != kRecordLineFields && fields.size() != kSkipLineFields) continue;
        const std::string& rb = fields[kRbField];
        const std::string& ra = fields[kRaField];
        if (Trim(rb).empty() || Trim(ra).empty()) continue;
        const int row = RowOf(program, fields, lastRow);
        if (row == 0) continue;
        lastRow = row;
        found[row] = {Trim(rb), Trim(ra)};  // as the table showed them, a skip's "-99.000" too
    }
    const StationTable& table = program.station.table;
    std::erase_if(found, [&](const auto& entry) {
        return SameReading(table.Cell(entry.first, kColRb), entry.second.rb) &&
               SameReading(table.Cell(entry.first, kColRa), entry.second.ra);
    });
    return found;
}

// The begin blank of the stopped run: the one saved last to the blanks file (every automatic save
// of a blank goes there); without that file, the blank the station file or the averages give.
std::string RestoredBlank(Program& program) {
    const auto saved = program.files.ReadLines(StandardReadFile(program, "blk"));
    if (saved)
        for (auto line = saved->rbegin(); line != saved->rend(); ++line)
            if (Trim(*line).size() >= 2) return Trim(*line);
    const std::string& stored = program.station.records.Field(2, 0);
    if (NumberOf(stored) > 0) return stored;
    return StaInfo(program, 11).text;
}

}  // namespace

void OfferRunRestore(Program& program) {
    StationState& station = program.station;
    const auto lines = program.files.ReadLines(station.ReadingLog);
    if (!lines) return;
    const std::map<int, Readings> readings = ReadingsToRestore(program, *lines);
    if (readings.empty()) return;
    const std::string blank = program.run.RunBlank.empty() ? RestoredBlank(program) : program.run.RunBlank;
    const std::string count = std::to_string(readings.size());
    const Answer answer =
        Ask(program,
            "The reading log " + station.ReadingLog + " holds the readings of " + count +
                (readings.size() == 1 ? " sample" : " samples") +
                " that the station file does not have: the program stopped before the station was saved.  "
                "Yes puts them back into the table, computed with the begin blank " +
                blank + ", and goes on from the next sample; No leaves the station as it was saved.",
            std::string(kRestoreTitle), Buttons::YesNo, Icon::Warning);
    if (answer != Answer::Yes) return;
    program.run.RunBlank = blank;
    BlankBox(program, 0).text = blank;
    for (const auto& [row, reading] : readings) {
        WriteCell(program, row, kColRb, reading.rb);
        WriteCell(program, row, kColRa, reading.ra);
        // A record line carries no time of its own.
        ForgetReadTime(program, row, kColRb);
        ForgetReadTime(program, row, kColRa);
        station.records.SetField(row + 4, kRbField, reading.rb);
        station.records.SetField(row + 4, kRaField, reading.ra);
        ComputeRestoredRow(program, row);
    }
    SelectModeOption(program, kSamplesOption);
    const int last = readings.rbegin()->first;
    if (last < station.SampleCount) {
        station.CurrentRow = static_cast<short>(last + 1);
    } else {
        station.CurrentRow = station.SampleCount;
        RunStep(program) = std::string(kStepWhatsNext);
        RequestWhatsNext(program);
    }
}

}  // namespace tavo
