#include "platform/EditorCommand.h"

#include <QProcess>

namespace tavo {

QStringList EditorCommandLine(const QString& visual, const QString& editor, const QString& path) {
    QStringList command = QProcess::splitCommand(visual.trimmed());
    if (command.isEmpty()) command = QProcess::splitCommand(editor.trimmed());
    if (command.isEmpty()) command = {QStringLiteral("xdg-open")};
    command.append(path);
    return command;
}

}  // namespace tavo
