#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

// The ways to open a file for the analyst, to be tried in this order until one starts:
// $VISUAL (a windowed editor), else the desktop's default application (xdg-open), and last an
// $EDITOR editor, which needs a terminal, inside x-terminal-emulator. Each is program and
// arguments split as a shell would (no shell runs them), with the file as one argument.
QList<QStringList> EditorCommandLines(const QString& visual, const QString& editor, const QString& path);

}  // namespace tavo
