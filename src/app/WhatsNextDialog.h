#pragma once

#include <string>

#include "model/Program.h"
#include "model/WhatsNextScreen.h"
#include "model/WindowRequests.h"

namespace tavo {

// Builds the dialog the first time (with the acquisition screen); later calls keep its state.
void LoadWhatsNext(Program& program);

// Shows the What's Next dialog without waiting for it; the reading loop goes on meanwhile.
void OpenWhatsNext(Program& program);

// Selects one of the dialog's choices (0 "&Next Station" .. 6 "Quit").
void SelectWhatsNextChoice(Program& program, int index);

// "OK": applies the selected choice; "OK" with "Quit" saves and ends the program as a double
// click on "Quit" does. A double click applies its choice at once, with the differences the
// dialog has for it.
void WhatsNextOKClicked(Program& program);
void WhatsNextChoiceDoubleClicked(Program& program, int index);
// "Cancel": asks, and on Yes hides the dialog without saving or changing anything.
void WhatsNextCancelClicked(Program& program);
// F5 and F7: the raw or the average reading into the cell or box the step names.
bool WhatsNextKey(Program& program, const std::string& key);

}  // namespace tavo
