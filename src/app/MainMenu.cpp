#include "app/MainMenu.h"

namespace tavo {

void LoadMainMenu(Program& program) { ShowForm(program, program.screens.FrmMain); }

}  // namespace tavo
