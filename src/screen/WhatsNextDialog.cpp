#include "screen/WhatsNextDialog.h"

namespace tavo {

void OpenWhatsNext(Program&) {}

}  // namespace tavo
