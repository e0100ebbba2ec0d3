#include <gtest/gtest.h>

#include "platform/EditorCommand.h"

namespace tavo {
namespace {

TEST(EditorCommand, TakesVisualThenEditorThenXdgOpen) {
    const QString path = "/data/chl/my file.txt";
    EXPECT_EQ(EditorCommandLine("gedit", "vi", path), QStringList({"gedit", path}));
    EXPECT_EQ(EditorCommandLine("", "mousepad", path), QStringList({"mousepad", path}));
    EXPECT_EQ(EditorCommandLine("  ", "", path), QStringList({"xdg-open", path}));
}

TEST(EditorCommand, SplitsTheEditorsArgumentsButKeepsThePathWhole) {
    const QString path = "/data/x; rm -rf ~";
    EXPECT_EQ(EditorCommandLine("emacsclient -n \"--alternate-editor=\"", "", path),
              QStringList({"emacsclient", "-n", "--alternate-editor=", path}));
}

}  // namespace
}  // namespace tavo
