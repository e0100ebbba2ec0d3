#include "acquisition/MeasurementSequence.h"

namespace tavo {

void PressAction(Program&) {}

}  // namespace tavo
