#pragma once

#include <string>

#include "model/Program.h"

namespace tavo {

// F5 (the latest single reading) and F7 (the average reading): the value replaces the one recorded
// last, chosen by the step; a sample's Ra is computed again. No reading yet replaces nothing.
void ReplaceLastRecorded(Program& program, const std::string& value);

// A double click on a mean of the "Mean Values" page: its text replaces the value recorded last,
// without computing again. A box that holds no mean yet changes nothing.
void CopyMeanToLastRecorded(Program& program, const std::string& mean);

}  // namespace tavo
