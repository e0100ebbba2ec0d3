#include "gui/GuiApp.h"

#include <QApplication>

#include "gui/GuiSession.h"
#include "model/Program.h"

namespace tavo {

int RunWindows(int& argc, char** argv, const WindowOptions& options, const StartSteps& steps) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tavo");
    if (steps.applicationReady) steps.applicationReady();
    GuiSession session(options);
    const bool started = session.Start();
    if (steps.windowsBuilt) steps.windowsBuilt();
    if (!started) return session.State().exitCode;
    const int code = QApplication::exec();
    return session.State().ended ? session.State().exitCode : code;
}

}  // namespace tavo
