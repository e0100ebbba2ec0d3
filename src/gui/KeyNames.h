#pragma once

#include <QKeyEvent>

#include <string>

namespace tavo {

// The program's name of a key: "F1".."F10", "Space", "Enter", "Escape", "Backspace" or one
// character; "" for keys the screens do not handle (arrows, Tab, shortcuts with Ctrl or Alt).
std::string KeyName(const QKeyEvent& event);

// Keys that edit a text box when the screen lets them through.
inline bool IsTypingKey(const std::string& key) {
    return key == "Space" || key == "Backspace" || key.size() == 1;
}

}  // namespace tavo
