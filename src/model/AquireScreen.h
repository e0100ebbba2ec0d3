#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kAquireCaption = "Fluoresence Logging Program v0801.00";
inline constexpr std::string_view kStepStart = "&Start";

// Builds the controls of the acquisition screen `frmAquire` with their start-up texts.
void BuildAquireScreen(Screen& screen);

// Typed access to the acquisition screen's controls; the screen must be built.
Control& Command1(Program& program);
// The step of the run is the caption of the action button.
std::string& RunStep(Program& program);
Control& StaInfo(Program& program, int index);     // txtStaInfo 0..13
Control& BlankBox(Program& program, int index);
Control* QualityNoticePanel(Program& program);  // the status bar's quality notice; none before set-up    // txtBlank 0..10
Control& ModeOption(Program& program, int index);  // Option1 0..3
Control& Instructions(Program& program);           // Text4(0)
Control& AutoreadBox(Program& program);            // Check1(1)
Control& InitialsBox(Program& program);            // cboInitials
// The selected mode option, -1 when none is.
int SelectedModeOption(Program& program);
void SetActionToolTip(Program& program, std::string_view text);
void SetInstruction(Program& program, std::string_view text);

}  // namespace tavo
