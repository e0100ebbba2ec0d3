#include "gui/WhatsNextDocking.h"

#include <QGuiApplication>

namespace tavo {

bool WhatsNextDocked() {
    const QByteArray asked = qgetenv("TAVO_WHATS_NEXT").trimmed().toLower();
    if (asked == "docked") return true;
    if (asked == "window") return false;
    return QGuiApplication::platformName().startsWith("wayland");
}

}  // namespace tavo
