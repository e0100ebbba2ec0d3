#pragma once

#include <memory>

#include "gui/GuiApp.h"

namespace tavo {

class GuiHost;
struct Program;

// The program in windows: its host and its state. Needs a QApplication.
class GuiSession {
public:
    explicit GuiSession(const WindowOptions& options);
    ~GuiSession();

    // Loads the main menu (and its start-up dialogs); false when the program already ended.
    bool Start();
    GuiHost& Host() { return *m_host; }
    Program& State() { return *m_program; }

private:
    WindowOptions m_options;
    // The program keeps a reference to the host and the host's windows read the program:
    // the destructor ends the host (and its windows) before the program.
    std::unique_ptr<GuiHost> m_host;
    std::unique_ptr<Program> m_program;
};

}  // namespace tavo
