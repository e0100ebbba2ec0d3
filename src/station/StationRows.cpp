#include "station/StationRows.h"

#include <algorithm>
#include <array>

#include "common/Text.h"
#include "model/WindowRequests.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr int kFirstSampleRecord = 5;

struct FieldToColumn {
    int field;
    int column;
};

// Where a base file not run yet puts its fields.
constexpr std::array<FieldToColumn, 12> kFreshColumns = {{
    {1, kColSample},
    {2, kColDepth},
    {3, kColFilV},
    {4, kColExV},
    {5, kColFlV},
    {6, kColPhaeo},
    {7, kColAcidR},
    {8, kColQc},
    {9, kColRb},
    {10, kColRa},
    {12, kColFiltCom},
    {13, kColReadCom},
}};
constexpr std::array<FieldToColumn, 4> kRunColumns = {{
    {1, kColSample},
    {2, kColDepth},
    {3, kColFilV},
    {4, kColExV},
}};

int LastSampleRecord(const Program& program) {
    return std::min<int>(program.station.SampleCount, kMaxSamples) + kFirstSampleRecord - 1;
}

// False once the counter is at its last number: the row keeps an empty V#.
bool NumberVial(Program& program, int row) {
    if (program.station.VialCounter >= kLastVialNumber) {
        WriteCell(program, row, kColVial, "");
        return false;
    }
    ++program.station.VialCounter;
    WriteCell(program, row, kColVial, std::to_string(program.station.VialCounter));
    return true;
}

// Numbers the vials of every loaded row; tells the analyst once when the numbers ran out. A lab
// run's vials are its own, from 1: the cruise's tube count neither gives them nor moves.
void NumberVials(Program& program) {
    const bool lab = IsLabRun(program);
    const short cruiseCount = program.station.VialCounter;
    if (lab) program.station.VialCounter = 0;
    int firstUnnumbered = 0;
    for (int record = kFirstSampleRecord; record <= LastSampleRecord(program); ++record)
        if (!NumberVial(program, record - 4) && firstUnnumbered == 0) firstUnnumbered = record - 4;
    if (lab) program.station.VialCounter = cruiseCount;
    if (firstUnnumbered > 0) TellVialLimit(program, firstUnnumbered);
}

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string RestoreDecimalPoint(const std::string& stored) {
    const bool negative = !stored.empty() && stored[0] == '-';
    std::string digits = negative ? stored.substr(1) : stored;
    if (!IsDigits(digits)) return stored;  // not a stored reading: kept as it is
    digits = PadText(digits, 5, "L", "0");
    return (negative ? "-" : "") + digits.substr(0, digits.size() - 4) + "." +
           digits.substr(digits.size() - 4);
}

void LoadFreshRows(Program& program) {
    const StationRecords& records = program.station.records;
    NumberVials(program);
    for (int record = kFirstSampleRecord; record <= LastSampleRecord(program); ++record) {
        const int row = record - 4;
        for (const FieldToColumn& map : kFreshColumns)
            WriteCell(program, row, map.column, records.Field(record, map.field));
    }
}

void LoadRunRows(Program& program) {
    const StationRecords& records = program.station.records;
    NumberVials(program);
    for (int record = kFirstSampleRecord; record <= LastSampleRecord(program); ++record) {
        const int row = record - 4;
        for (const FieldToColumn& map : kRunColumns)
            WriteCell(program, row, map.column, records.Field(record, map.field));
        if (!records.Field(record, 7).empty())
            WriteCell(program, row, kColRb, RestoreDecimalPoint(records.Field(record, 7)));
        if (!records.Field(record, 8).empty())
            WriteCell(program, row, kColRa, RestoreDecimalPoint(records.Field(record, 8)));
    }
    RequestRecalcDialog(program);
}

}  // namespace tavo
