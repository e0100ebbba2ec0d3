#pragma once

#include <string_view>

#include "model/Program.h"
#include "model/WindowRequests.h"

namespace tavo {

inline constexpr std::string_view kWhatsNextCaption = "Select What's Next";

// Shows the What's Next dialog without waiting for it; it is built the first time.
void OpenWhatsNext(Program& program);

// Selects one of the dialog's choices (0 "&Next Station" .. 6 "Quit").
void SelectWhatsNextChoice(Program& program, int index);

}  // namespace tavo
