#include "model/RunSteps.h"

#include "common/Text.h"
#include "model/AquireScreen.h"

namespace tavo {

std::string FlipStandardText() {
    return "Flip the standard 180deg to High..." + std::string(kLineBreak) +
           "Wait for lcd \"OVER\" to become numeric " + std::string(kLineBreak) +
           "then press <pressbar> or click [Load...]";
}

bool OptionMarksEnd(Program& program, int option) {
    return Contains(ModeOption(program, option).text, kEndMark);
}

}  // namespace tavo
