#include "screen/AcquisitionScreen.h"

namespace tavo {

void OpenAcquisitionScreen(Program& program) {
    Ask(program, "The acquisition screen is not available in this version yet.", "Run Samples", Buttons::OK,
        Icon::None);
}

}  // namespace tavo
