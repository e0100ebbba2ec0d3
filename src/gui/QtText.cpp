#include "gui/QtText.h"

#include "common/Cp1252.h"

namespace tavo {

QString ToQt(std::string_view cp1252) {
    QString text = QString::fromStdString(Cp1252ToUtf8(cp1252));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string FromQt(const QString& text) {
    QString windows = text;
    windows.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    windows.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return Utf8ToCp1252(windows.toStdString());
}

QColor ToQColor(const Rgb& colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace tavo
