#include "platform/EditorCommand.h"

#include <QProcess>

namespace tavo {

QList<QStringList> EditorCommandLines(const QString& visual, const QString& editor, const QString& path) {
    QList<QStringList> commands;
    if (QStringList command = QProcess::splitCommand(visual.trimmed()); !command.isEmpty())
        commands.append(command << path);
    commands.append({QStringLiteral("xdg-open"), path});
    // A terminal editor started without a terminal shows nothing: it gets one.
    if (QStringList command = QProcess::splitCommand(editor.trimmed()); !command.isEmpty())
        commands.append(QStringList{QStringLiteral("x-terminal-emulator"), QStringLiteral("-e")} + command
                        << path);
    return commands;
}

}  // namespace tavo
