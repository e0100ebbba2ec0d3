#include "gui/GuiApp.h"

#include <QApplication>

namespace tavo {

int RunWindows(int& argc, char** argv, const WindowOptions&) {
    QApplication app(argc, argv);
    return 0;
}

}  // namespace tavo
