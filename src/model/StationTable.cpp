#include "model/StationTable.h"

namespace tavo {
namespace {

const std::string kEmpty;

bool InRange(int value, int size) {
    return value >= 0 && value < size;
}

}  // namespace

const std::string& StationTable::Cell(int row, int column) const {
    if (!InRange(row, kTableRows) || !InRange(column, kTableColumns)) return kEmpty;
    return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool StationTable::SetCell(int row, int column, std::string_view text) {
    if (!InRange(row, kTableRows) || !InRange(column, kTableColumns)) return false;
    cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::string(text);
    changes.Bump();
    return true;
}

bool StationTable::SetCurrentCell(int row, int column) {
    if (!InRange(row, kTableRows) || !InRange(column, kTableColumns)) return false;
    currentRow = row;
    currentColumn = column;
    changes.Bump();
    return true;
}

const std::string& StationRecords::Field(int row, int field) const {
    if (!InRange(row, kRecordRows) || !InRange(field, kRecordFields)) return kEmpty;
    return fields[static_cast<std::size_t>(row)][static_cast<std::size_t>(field)];
}

bool StationRecords::SetField(int row, int field, std::string_view text) {
    if (!InRange(row, kRecordRows) || !InRange(field, kRecordFields)) return false;
    fields[static_cast<std::size_t>(row)][static_cast<std::size_t>(field)] = std::string(text);
    changes.Bump();
    return true;
}

void StationRecords::Clear() {
    for (auto& row : fields)
        for (auto& field : row) field.clear();
    changes.Bump();
}

}  // namespace tavo
