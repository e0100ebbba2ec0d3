#include "acquisition/ModeOptions.h"

namespace tavo {

void SelectModeOption(Program&, int) {}
void ModeOptionClicked(Program&, int) {}

}  // namespace tavo
