#include "app/Windows.h"

#include "acquisition/RunRestore.h"
#include "app/CreateBaseForm.h"
#include "app/RecalcDialog.h"
#include "app/WhatsNextDialog.h"

namespace tavo {

void AttachWindows(Program& program) {
    program.windows.whatsNext = &OpenWhatsNext;
    program.windows.whatsNextChoice = &SelectWhatsNextChoice;
    program.windows.createBase = &OpenCreateBase;
    program.windows.recalcDialog = &OpenRecalcDialog;
    program.windows.restoreRun = &OfferRunRestore;
}

}  // namespace tavo
