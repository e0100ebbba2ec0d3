#pragma once

#include "app/Program.h"

namespace tavo {

// "Run Samples": loads the acquisition screen, runs its set-up and shows the operator login.
void OpenAcquisitionScreen(Program& program);

}  // namespace tavo
