#include "gui/GuiApp.h"

#include <QApplication>

#include "gui/GuiSession.h"
#include "model/Program.h"

namespace tavo {

int RunWindows(int& argc, char** argv, const WindowOptions& options) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tavo");
    GuiSession session(options);
    if (!session.Start()) return session.State().exitCode;
    const int code = QApplication::exec();
    return session.State().ended ? session.State().exitCode : code;
}

}  // namespace tavo
