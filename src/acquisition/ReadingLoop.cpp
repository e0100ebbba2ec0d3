#include "acquisition/ReadingLoop.h"

namespace tavo {

void RunPass(Program& program) {
    if (!program.reader.loopRunning || program.modalDepth > 0 || program.reader.passRunning) return;
}

}  // namespace tavo
