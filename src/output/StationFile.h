#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"
#include "output/RowTexts.h"
#include "station/StationFileLayout.h"

namespace tavo {

// The five header lines of the station file as a save writes it back: Line.Sta, the fluorometer,
// the begin blank and the end blank four times each, and Proc #, sample count, F and tau.
// A begin-blank box reading "0" first takes RunBlank (when set), else the AveBlank box.
std::vector<std::string> StationFileHeaderLines(Program& program);

// A reading as the station file keeps it: the cell's number times 10000, whole (halves to the
// even neighbour), with at least five digits ("0.9950" gives "09950", "-99.000" gives "-990000").
std::string StoredReading(std::string_view cell);

// The fixed-width sample line of one row: "2", S#, Dpt, FilV, ExV, "1", "'1'", Rb and Ra, each
// right-justified in its width, a blank before a field that fills its width; an empty S#, Dpt or
// FilV is kept as "0", an empty ExV as the 8 mL the calculation takes for it.
std::string StationFileSampleLine(const RowTexts& row);

// Why a cell's text (trimmed) would not come back from its station-file column as it is: too wide
// for S#, Dpt, FilV or ExV, a blank inside one (it would split the field), an Rb or Ra beyond the
// column's eight characters; empty when it fits or the column is not kept there.
std::string StationFileMisfit(int column, std::string_view cell);

}  // namespace tavo
