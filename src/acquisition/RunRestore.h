#pragma once

#include "model/Program.h"

namespace tavo {

// Until a station is saved its readings live in memory, and in the reading log's record lines. When
// the loaded station's reading log holds readings that its station file does not have (the program
// was killed, the power failed), asks whether to put them back: Yes writes them into the table,
// computes their results and goes on from the next sample in the mode "Samples".
void OfferRunRestore(Program& program);

}  // namespace tavo
