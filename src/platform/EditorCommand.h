#pragma once

#include <QString>
#include <QStringList>

namespace tavo {

// The plain-text editor's command: $VISUAL, else $EDITOR, else xdg-open, each split into program
// and arguments as a shell would (no shell runs it), with the file as one more argument.
// The first entry is the program; empty when nothing can be run.
QStringList EditorCommandLine(const QString& visual, const QString& editor, const QString& path);

}  // namespace tavo
