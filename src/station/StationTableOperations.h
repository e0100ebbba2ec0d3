#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

// The look of the grid `datalog`: one fixed title row, no fixed column, widths in twips
// (0: the grid's default), bold titles, grey sample cells except Rb and Ra.
inline constexpr int kGridFixedRows = 1;
inline constexpr int kGridFixedColumns = 0;
inline constexpr std::array<int, kTableColumns> kGridColumnTwips = {400, 400, 500, 700, 700, 700, 700,
                                                                    700, 500, 500, 500, 600, 0,   0};
inline constexpr Rgb kGridShade{0xE0, 0xE0, 0xE0};
bool GridCellBold(int row, int column);
// The background of a cell; none for the grid's default background.
std::optional<Rgb> GridCellBackground(int row, int column);

// Builds the grid view: the column titles in row 0. Cell texts of the sample rows stay.
void SetUpGrid(Program& program);

// Writes a cell as the program does: the cell written becomes the current cell.
// Out-of-range addresses are refused (false) and change nothing.
bool WriteCell(Program& program, int row, int column, std::string_view text);

// Notes the program's clock as the read time of the Rb or Ra cell (column) of row; other columns
// and rows outside the table change nothing. ForgetReadTime makes it unknown.
void StampReadTime(Program& program, int row, int column);
void ForgetReadTime(Program& program, int row, int column);

// Record fields 0..lastField of record row row + 4 joined with ",".
std::string RecordLine(const Program& program, int row, int lastField);

// How far the row pointer is past the sample whose Ra was saved last: 0 at "&Start" and at the end
// of the station ("What's Next", and "What's Next?" after the end blank), where CurrentRow still
// names it; 1 while the run waits for the next sample.
int LastSavedRowOffset(std::string_view step);

// The sample whose Ra was saved last: CurrentRow less LastSavedRowOffset.
int LastSavedRow(Program& program);

// Empties every record field and every sample cell; the title row stays.
void ClearStation(Program& program);

// Processing numbers from 990 on are lab and test runs: tavo.cfg keeps no record of them, and they
// number their vials on their own, from 1, leaving the cruise's tube count (VialCounter) as it is.
inline constexpr long kFirstLabProcNumber = 990;
bool IsLabRunNumber(std::string_view procNumber);
bool IsLabRun(const Program& program);

// The vial counter is a 16-bit count: numbers stop here.
inline constexpr int kLastVialNumber = 32767;
// Tells the analyst that the rows from firstRow on got no vial number.
void TellVialLimit(Program& program, int firstRow);

// firstNumber, firstNumber + 1, ... into V# of rows firstRow..SampleCount; VialCounter ends at the
// number written last (firstNumber when no row is written), except in a lab run, which keeps it.
// Numbers stop at kLastVialNumber: the rows after it keep an empty V# and the analyst is told.
void RenumberVials(Program& program, int firstRow, int firstNumber);
// firstNumber, firstNumber + 1, ... into S# of rows 1..SampleCount.
void RenumberSamples(Program& program, int firstNumber);

}  // namespace tavo
