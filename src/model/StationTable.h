#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/Screen.h"

namespace tavo {

inline constexpr int kTableRows = 101;  // row 0: column titles, rows 1..100: samples
inline constexpr int kTableColumns = 14;
inline constexpr int kRecordRows = 105;  // record row = table row + 4
inline constexpr int kRecordFields = 14;
inline constexpr int kMaxSamples = 100;

enum Column {
    kColVial = 0,
    kColSample = 1,
    kColDepth = 2,
    kColRb = 3,
    kColRa = 4,
    kColChla = 5,
    kColPhaeo = 6,
    kColAcidR = 7,
    kColQc = 8,
    kColFilV = 9,
    kColExV = 10,
    kColFlV = 11,
    kColFiltCom = 12,
    kColReadCom = 13,
};

inline constexpr std::array<std::string_view, kTableColumns> kColumnTitles = {
    "V#",    "S#", "Dpt",  "Rb",  "Ra",  "Chla",    "Phaeo",
    "AcidR", "QC", "FilV", "ExV", "FlV", "FiltCom", "ReadCom"};

// One station's samples as the texts shown in the grid `datalog`. Written through the setters,
// which count the changes.
struct StationTable {
    std::array<std::array<std::string, kTableColumns>, kTableRows> cells;
    int currentRow = 1;  // the current cell
    int currentColumn = 0;
    ChangeCount changes;

    // Out-of-range addresses read as "" and are refused for writing (false).
    const std::string& Cell(int row, int column) const;
    bool SetCell(int row, int column, std::string_view text);
    bool SetCurrentCell(int row, int column);
};

// The station's base-file lines field by field.
struct StationRecords {
    std::array<std::array<std::string, kRecordFields>, kRecordRows> fields;
    ChangeCount changes;  // counted by the setters

    const std::string& Field(int row, int field) const;
    bool SetField(int row, int field, std::string_view text);
    void Clear();
};

}  // namespace tavo
