#pragma once

#include "model/Program.h"

namespace tavo {

// Copies record rows 5 .. SampleCount + 4 of a base file not run yet into table rows 1 .. SampleCount,
// numbering V# from VialCounter + 1.
void LoadFreshRows(Program& program);

// The same for a station file written back after a run: S#, Dpt, FilV, ExV and the stored Rb and Ra
// with their decimal point restored; then opens the recalculate dialog.
void LoadRunRows(Program& program);

// A stored reading ("12345", "-990000") with the decimal point before its last four digits.
std::string RestoreDecimalPoint(const std::string& stored);

}  // namespace tavo
