#include "acquisition/ModeOptions.h"

#include <array>

#include "model/AquireScreen.h"
#include "model/Events.h"
#include "model/RunSteps.h"

namespace tavo {
namespace {

struct ModeOptionEffects {
    std::string_view mode;
    std::string_view instruction;
    std::string_view toolTip;
};

constexpr std::array<ModeOptionEffects, 4> kEffects = {{
    {kModeBlank, "Load Blank then hit <Spacebar> or click [Read Blank]'", "Click to start reading the blank"},
    {kModeStandard, "Load Standard then hit <Spacebar> or click [Read Blank]'",
     "Click to start reading the low standard"},
    {kModeCopros, "Load Copro then hit <Spacebar> or click [Read Blank]'",
     "Click to start reading the copro standard"},
    {kModeSample, "Load Station Sample then hit <Spacebar> or click [Load Station Sample]'",
     "Click to start reading the sample"},
}};

std::string StepOf(Program& program, int index) {
    switch (index) {
        case 0:
            return std::string(kStepLoadBlank);
        case 1:
            return std::string(kStepLoadLowStandard);
        case 2:
            return LoadCoproStep(program.shared.LowCoproId);
        default:
            return std::string(kStepLoadStationSample);
    }
}

void ApplyEffects(Program& program, int index) {
    const ModeOptionEffects& effects = kEffects[static_cast<std::size_t>(index)];
    program.run.RunMode = std::string(effects.mode);
    RunStep(program) = StepOf(program, index);
    // A new step counts its own readings: what was counted before belongs to the step left.
    program.reader.ReadCount = 0;
    SetInstruction(program, effects.instruction);
    SetActionToolTip(program, effects.toolTip);
    if (index == 3)
        program.run.ChartColour = kMagenta;
    else
        EnterControl(program, program.screens.frmAquire, Command1(program));
}

bool IsModeOption(int index) {
    return index >= 0 && index < static_cast<int>(kEffects.size());
}

}  // namespace

void SelectModeOption(Program& program, int index) {
    if (!IsModeOption(index)) return;
    Control& option = ModeOption(program, index);
    const bool wasSelected = option.checked;
    SelectOption(program.screens.frmAquire, option);
    program.run.selectedModeOption = index;
    if (!wasSelected) ApplyEffects(program, index);
}

void ModeOptionClicked(Program& program, int index) {
    if (!IsModeOption(index)) return;
    const bool wasSelected = program.run.selectedModeOption == index;
    program.run.selectedModeOption = index;
    if (!wasSelected) ApplyEffects(program, index);
}

}  // namespace tavo
