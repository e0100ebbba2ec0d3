#pragma once

#include <QColor>
#include <QString>

#include <string>
#include <string_view>

#include "model/Screen.h"

namespace tavo {

// The models hold Windows-1252 bytes with CR LF line ends; widgets hold Unicode with LF.
QString ToQt(std::string_view cp1252);
std::string FromQt(const QString& text);
QColor ToQColor(const Rgb& colour);

}  // namespace tavo
