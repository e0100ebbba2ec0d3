#include "app/ReplaceReading.h"

#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "output/PigmentCalculation.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr std::string_view kNoReadingYet = "There is no reading yet: nothing was replaced.";

// Where the value recorded last sits: a box of the blanks and standards or a cell of the table.
struct Target {
    int blankBox = -1;
    int row = -1;
    int column = -1;
    bool recompute = false;
};

// The mean's targets are those of F5 and F7 less the "What ..." steps.
Target TargetOf(Program& program, bool fromKey) {
    const std::string& step = RunStep(program);
    const int current = program.station.CurrentRow;
    Target target;
    if (step == kStepAcidify) {
        target.row = current;
        target.column = kColRb;
    } else if (step == kStepLoadLowStandard || step == LoadCoproStep(program.shared.LowCoproId)) {
        target.blankBox = 0;
    } else if (step == kStepLoadHighStandard) {
        target.blankBox = 2;
    } else if (step == LoadCoproStep(program.shared.HighCoproId)) {
        target.blankBox = 6;
    } else if (step == kStepLoadFirstSample) {
        target.blankBox = 8;
    } else if (fromKey && StartsWith(step, "What")) {
        target.row = current;
        target.column = kColRa;
        target.recompute = true;
    } else if (StartsWith(step, "Load")) {
        target.row = current - 1;
        target.column = kColRa;
        target.recompute = fromKey;
    }
    return target;
}

// A text the reader or a mean box wrote: a number first ("Mean 3" is a box not filled yet).
bool IsReading(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::size_t i = (!trimmed.empty() && trimmed[0] == '-') ? 1 : 0;
    if (i < trimmed.size() && trimmed[i] == '.') ++i;
    return i < trimmed.size() && trimmed[i] >= '0' && trimmed[i] <= '9';
}

bool HasPlace(const Target& target) {
    // Before the first sample there is no row above: the column titles stay.
    return target.blankBox >= 0 || (target.row >= 1 && target.row < kTableRows);
}

void Replace(Program& program, const std::string& value, const Target& target) {
    if (target.blankBox >= 0) {
        BlankBox(program, target.blankBox).text = value;
        return;
    }
    WriteCell(program, target.row, target.column, value);
    StampReadTime(program, target.row, target.column);
    if (target.recompute) ComputeReplacedRow(program, target.row);
}

}  // namespace

void ReplaceLastRecorded(Program& program, const std::string& value) {
    const Target target = TargetOf(program, true);
    if (!HasPlace(target)) return;
    if (!IsReading(value)) {
        Ask(program, std::string(kNoReadingYet), "", Buttons::OK, Icon::None);
        return;
    }
    Replace(program, value, target);
}

void CopyMeanToLastRecorded(Program& program, const std::string& mean) {
    const Target target = TargetOf(program, false);
    if (HasPlace(target) && IsReading(mean)) Replace(program, mean, target);
}

}  // namespace tavo
