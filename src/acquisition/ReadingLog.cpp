#include "acquisition/ReadingLog.h"

namespace tavo {

void WriteLogLine(Program&) {}

}  // namespace tavo
