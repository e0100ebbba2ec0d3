#include "app/HeaderEdits.h"

#include <array>
#include <optional>

#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "station/StationTableOperations.h"
#include "station/StationTransitions.h"

namespace tavo {
namespace {

constexpr int kProcField = 0;
constexpr int kSampleField = 6;
constexpr int kVialField = 7;
constexpr long kLargestProcNumber = 999;
// Vial and sample numbers are 16-bit counts: room is left for a full station above the first.
constexpr long kLargestFirstNumber = 30000;
// A sample (bottle) number is kept in four characters of the station file, with room for a full station.
constexpr long kLargestFirstSample = 9900;

struct ModeFocus {
    std::string_view mode;
    int option;
    std::string_view instruction;
};

constexpr std::array<ModeFocus, 4> kModeFocus = {{
    {kModeBlank, 0, "Load Blank then press <spacebar> twice."},
    {kModeStandard, 1, "Load Standard then press <spacebar> twice."},
    {kModeCopros, 2, "Load Copro then press <spacebar> twice."},
    {kModeSample, 3, "Load Sample then press <spacebar> twice."},
}};

std::optional<long> WholeNumberIn(std::string_view text, long largest) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed.size() > 9) return std::nullopt;
    for (char c : trimmed)
        if (c < '0' || c > '9') return std::nullopt;
    const long value = std::stol(trimmed);
    if (value > largest) return std::nullopt;
    return value;
}

// Refused: the analyst hears why, and the field shows what it held before the click.
void Refuse(Program& program, int field, const char* what, long largest) {
    const std::string typed = Trim(StaInfo(program, field).text);
    const std::string& before = program.shared.headerTextBeforeEdit;
    const std::string shown = Trim(before);
    Ask(program,
        std::string(what) + " must be a whole number from 0 to " + std::to_string(largest) + "; \"" + typed +
            "\" is not one. It stays " + (shown.empty() ? "empty" : shown) + ".",
        Trim(StaInfo(program, field).label), Buttons::OK, Icon::Warning);
    StaInfo(program, field).text = before;
}

void ProcNumberLeft(Program& program) {
    SharedValues& shared = program.shared;
    if (!shared.ProcNumberEdited) return;
    const auto number = WholeNumberIn(StaInfo(program, kProcField).text, kLargestProcNumber);
    if (!number) {
        shared.ProcNumberEdited = false;
        return Refuse(program, kProcField, "The processing number", kLargestProcNumber);
    }
    if (*number == WholeNumberIn(program.station.ProcNumber, kLargestProcNumber).value_or(-1)) {
        shared.ProcNumberEdited = false;
        return;
    }
    for (const ModeFocus& focus : kModeFocus) {
        if (program.run.RunMode != focus.mode) continue;
        program.screens.frmAquire.SetFocus(ModeOption(program, focus.option));
        SetInstruction(program, focus.instruction);
    }
    LoadNextStation(program);  // the typed number, as ProcNumberEdited is set
    if (program.ended) return;
    SetActionToolTip(program, "Press <spacebar> to restart...");
}

// A click into the box that typed nothing leaves the numbers as they are ("07" stays "07").
bool Unchanged(Program& program, int field) {
    return Trim(StaInfo(program, field).text) == Trim(program.shared.headerTextBeforeEdit);
}

void SampleNumberLeft(Program& program) {
    SharedValues& shared = program.shared;
    if (!shared.SampleNumberEdited) return;
    shared.SampleNumberEdited = false;
    if (Unchanged(program, kSampleField)) return;
    const auto number = WholeNumberIn(StaInfo(program, kSampleField).text, kLargestFirstSample);
    if (!number) return Refuse(program, kSampleField, "The starting sample number", kLargestFirstSample);
    RenumberSamples(program, static_cast<int>(*number));
}

void VialNumberLeft(Program& program) {
    SharedValues& shared = program.shared;
    if (!shared.VialNumberEdited) return;
    shared.VialNumberEdited = false;
    if (Unchanged(program, kVialField)) return;
    const auto number = WholeNumberIn(StaInfo(program, kVialField).text, kLargestFirstNumber);
    if (!number) return Refuse(program, kVialField, "The starting vial number", kLargestFirstNumber);
    RenumberVials(program, 1, static_cast<int>(*number));
}

}  // namespace

void HeaderFieldEntered(Program& program, int field) {
    SharedValues& shared = program.shared;
    if (field != kProcField && field != kSampleField && field != kVialField) return;
    shared.headerTextBeforeEdit = StaInfo(program, field).text;
    if (field == kProcField) {
        shared.ProcNumberEdited = true;
        // Ends a running reading loop at its next pass.
        RunStep(program) = std::string(kStepStart);
    }
    if (field == kSampleField) shared.SampleNumberEdited = true;
    if (field == kVialField) shared.VialNumberEdited = true;
}

void HeaderFieldLeft(Program& program, int field) {
    if (field == kProcField) ProcNumberLeft(program);
    if (field == kSampleField) SampleNumberLeft(program);
    if (field == kVialField) VialNumberLeft(program);
}

}  // namespace tavo
