#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kChangeStepCaption = "Change TAvo Process";
inline constexpr std::string_view kStoppedMessage =
    "This has stopped data aquistion but has not reinitialized all the station info.  Quit without saving "
    "then restart to do that.";

// The choices `Option1` 0..7 of `frmChangeStep`, in their order.
enum ChangeStepChoice {
    kChoiceStart = 0,
    kChoiceLoadBlank,
    kChoiceReadBlank,
    kChoiceLoadCopro,
    kChoiceReadCopro,
    kChoiceLoadSample,
    kChoiceReadRb,
    kChoiceReadRa
};

// Builds the dialog fresh with "Load Sample" selected and its handlers.
void BuildChangeStep(Screen& screen);

// Shows the dialog fresh, without waiting for it; the reading goes on meanwhile.
void OpenChangeStep(Program& program);

// "Reset to Selection": puts the run into the selected step and closes the dialog.
void ResetToSelection(Program& program);
// "Cancel": closes the dialog; nothing changes.
void CloseChangeStep(Program& program);

}  // namespace tavo
