#include "gui/KeyNames.h"

#include "common/Cp1252.h"

namespace tavo {

std::string KeyName(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10) return "F" + std::to_string(key - Qt::Key_F1 + 1);
    switch (key) {
        case Qt::Key_Space:
            return "Space";
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "Enter";
        case Qt::Key_Escape:
            return "Escape";
        case Qt::Key_Backspace:
            return "Backspace";
        default:
            break;
    }
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isPrint()) return {};
    const std::string character = Utf8ToCp1252(text.toStdString());
    return character.size() == 1 ? character : std::string();
}

}  // namespace tavo
