#pragma once

#include <thread>

#include "gui/GuiApp.h"

namespace tavo {

// Loads on a second thread what the main menu's first layout and paint would otherwise wait for:
// the system's font configuration while the application connects to the display, then the image
// plugins (the style's first group box frame loads them all) while the windows are built.
class StartWarmUp {
public:
    StartWarmUp();
    ~StartWarmUp() { Join(); }
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

    // What RunWindows calls at each step.
    StartSteps Steps();

private:
    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }

    std::thread m_thread;
};

}  // namespace tavo
