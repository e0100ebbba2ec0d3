#pragma once

#include <memory>

namespace tavo {

class GuiHost;
class ScreenView;
struct Program;
struct Screen;

// The window of a screen model: the views made for the main menu, the login and the acquisition
// screen, and the generic view for the dialogs.
std::unique_ptr<ScreenView> CreateView(GuiHost& host, Program& program, Screen& screen);

}  // namespace tavo
