#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kSampleLimitText =
    "100 Samples is max!  Split your samples into separate runs...";
inline constexpr std::string_view kEndValuesMoved = "End values moved to beginning";
inline constexpr std::string_view kStepLoadAddedSample = "Load Added Sample";

// After a station save: the station's number, Line.Sta, initials, vial counter, filtration and read
// times into tavo.cfg (not for processing numbers of 990 and above), "Saving Station NNN" in the
// status box, and tavo.cfg written either way. The Vial # box shows the counter as recorded.
void RecordStationInConfiguration(Program& program);

// Loads the next station (the number typed into Proc # when it was edited, else the one after it),
// with the end blank and end copros of the station before as its begin values.
void LoadNextStation(Program& program);

// One more sample row after CurrentRow (at most 100): V# one above the row's, S# one above its
// record's, the same depth, FilV 138 and ExV 8; the step becomes "Load Added Sample". VialCounter
// follows the new vial number so the next station does not repeat it.
void AddSample(Program& program);

// Empties the read counter, raw reading, deviation, mean and raw-read boxes; ReadCount and
// RingIndex start at 0 again. The ring keeps its values.
void ClearReadingDisplays(Program& program);

}  // namespace tavo
