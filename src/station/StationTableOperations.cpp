#include "station/StationTableOperations.h"

#include <algorithm>

#include "common/NumberOf.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"

namespace tavo {

bool GridCellBold(int row, int column) {
    return row == 0 && column >= 0 && column < kTableColumns;
}

std::optional<Rgb> GridCellBackground(int row, int column) {
    if (row < kGridFixedRows || row >= kTableRows || column < 0 || column >= kTableColumns)
        return std::nullopt;
    if (column == kColRb || column == kColRa) return std::nullopt;
    return kGridShade;
}

void SetUpGrid(Program& program) {
    StationTable& table = program.station.table;
    for (int column = 0; column < kTableColumns; ++column)
        table.SetCell(0, column, kColumnTitles[static_cast<std::size_t>(column)]);
}

bool WriteCell(Program& program, int row, int column, std::string_view text) {
    StationTable& table = program.station.table;
    if (!table.SetCell(row, column, text)) return false;
    table.SetCurrentCell(row, column);
    return true;
}

namespace {

std::optional<DateTime>* ReadTimeOf(Program& program, int row, int column) {
    if (row < 1 || row >= kTableRows) return nullptr;
    ReadTimes& times = program.station.readTimes[static_cast<std::size_t>(row)];
    if (column == kColRb) return &times.rb;
    if (column == kColRa) return &times.ra;
    return nullptr;
}

}  // namespace

void StampReadTime(Program& program, int row, int column) {
    if (auto* time = ReadTimeOf(program, row, column)) *time = program.host.Now();
}

void ForgetReadTime(Program& program, int row, int column) {
    if (auto* time = ReadTimeOf(program, row, column)) time->reset();
}

std::string RecordLine(const Program& program, int row, int lastField) {
    const StationRecords& records = program.station.records;
    std::string line;
    for (int field = 0; field <= lastField && field < kRecordFields; ++field) {
        if (field > 0) line += ',';
        line += records.Field(row + 4, field);
    }
    return line;
}

int LastSavedRowOffset(std::string_view step) {
    return (step == kStepStart || step == kStepWhatsNext || step == kStepEndBlankSaved) ? 0 : 1;
}

int LastSavedRow(Program& program) {
    return program.station.CurrentRow - LastSavedRowOffset(RunStep(program));
}

void ClearStation(Program& program) {
    program.station.records.Clear();
    program.station.readTimes = {};
    StationTable& table = program.station.table;
    for (int row = 1; row < kTableRows; ++row)
        for (int column = 0; column < kTableColumns; ++column) table.SetCell(row, column, "");
}

void TellVialLimit(Program& program, int firstRow) {
    Ask(program,
        "Vial numbers end at " + std::to_string(kLastVialNumber) + ": the V# of row " +
            std::to_string(firstRow) +
            " and after stays empty. Start the vials again from a lower number in the Vial # box.",
        "Vial numbers used up", Buttons::OK, Icon::Warning);
}

bool IsLabRunNumber(std::string_view procNumber) {
    return NumberOf(procNumber) >= kFirstLabProcNumber;
}

bool IsLabRun(const Program& program) {
    return IsLabRunNumber(program.station.ProcNumber);
}

void RenumberVials(Program& program, int firstRow, int firstNumber) {
    StationState& station = program.station;
    const int lastRow = std::min<int>(station.SampleCount, kMaxSamples);
    int written = firstNumber;
    for (int row = std::max(firstRow, 1), next = firstNumber; row <= lastRow; ++row, ++next) {
        if (next > kLastVialNumber) {
            for (int rest = row; rest <= lastRow; ++rest) WriteCell(program, rest, kColVial, "");
            TellVialLimit(program, row);
            break;
        }
        WriteCell(program, row, kColVial, std::to_string(next));
        written = next;
    }
    if (!IsLabRun(program)) station.VialCounter = static_cast<short>(std::clamp(written, -32768, kLastVialNumber));
}

void RenumberSamples(Program& program, int firstNumber) {
    int number = firstNumber;
    const int lastRow = std::min<int>(program.station.SampleCount, kMaxSamples);
    for (int row = 1; row <= lastRow; ++row) {
        WriteCell(program, row, kColSample, std::to_string(number));
        if (row < lastRow) ++number;
    }
}

}  // namespace tavo
