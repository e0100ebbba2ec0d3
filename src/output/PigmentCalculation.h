#pragma once

#include "model/Program.h"

namespace tavo {

// The substitutes for an empty or zero extraction and filtered volume, in ml.
inline constexpr double kDefaultExtractionVolume = 8;
inline constexpr double kDefaultFilteredVolume = 138;
inline constexpr double kNoResult = -99;

struct PigmentInputs {
    double rb = 0;
    double ra = 0;
    double filteredVolume = 0;
    double extractionVolume = 0;
    double doorFactor = 0;  // F
    double tau = 0;
    double blank = 0;
};

struct PigmentResults {
    double chla = kNoResult;
    double phaeo = kNoResult;
    double acidRatio = kNoResult;
};

// Chlorophyll-a, phaeopigment and acid ratio of one sample. Ra at the blank gives -99 for all three;
// for the whole station also any Rb or Ra not above the blank. tau 1 leaves chlorophyll and
// phaeopigment undefined: -99, the acid ratio is still Rb/Ra.
PigmentResults ComputePigments(const PigmentInputs& inputs, bool wholeStation);

// Computes the row whose Ra was saved last (LastSavedRow; the table's selected row when that is no
// sample row), writes Chla, Phaeo, AcidR and QC into it and logs it. Nothing when neither is a sample row.
void ComputeSampleRow(Program& program);

// Computes the row whose Ra was just replaced by hand, whatever the step, and logs it: the row
// written is the row computed.
void ComputeReplacedRow(Program& program, int row);

// Computes a row whose readings came back from the reading log; its result line is logged unless
// the backup result log holds it already (it was computed before the program stopped).
void ComputeRestoredRow(Program& program, int row);

// Computes rows 1..SampleCount (CurrentRow ends at SampleCount), each logged, then opens What's Next
// with "Print/Save" chosen.
void RecalculateStation(Program& program);

}  // namespace tavo
