#include "gui/GuiSession.h"

#include "app/MainMenu.h"
#include "app/Windows.h"
#include "gui/CalibrationWindow.h"
#include "gui/GuiHost.h"
#include "model/Program.h"

namespace tavo {

GuiSession::GuiSession(const WindowOptions& options)
    : m_options(options),
      m_host(std::make_unique<GuiHost>(options.mapper, options.serialDevice)),
      m_program(std::make_unique<Program>(*m_host, TextFiles(options.mapper))) {
    AttachWindows(*m_program);
    m_program->windows.calibration = &OpenCalibrationWindow;  // a window of its own, not a screen model
    m_host->Attach(*m_program);
}

GuiSession::~GuiSession() {
    m_host->CloseSerial();
    m_host->StopLogTimer();
    // The host's windows read the program while they close, so they go first.
    m_host.reset();
}

bool GuiSession::Start() {
    LoadMainMenu(*m_program);
    if (m_program->ended) return false;
    m_host->Refresh();
    if (m_options.started) m_options.started(*m_program);
    return !m_program->ended;
}

}  // namespace tavo
