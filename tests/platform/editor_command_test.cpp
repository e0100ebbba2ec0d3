#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/EditorCommand.h"
#include "support/QuietHost.h"

namespace tavo {
namespace {

TEST(EditorCommand, TakesVisualThenTheDesktopThenEditorInATerminal) {
    const QString path = "/data/chl/my file.txt";
    const QStringList desktop = {"xdg-open", path};
    const struct {
        QString visual;
        QString editor;
        QList<QStringList> commands;
    } cases[] = {
        {"gedit", "vi", {{"gedit", path}, desktop, {"x-terminal-emulator", "-e", "vi", path}}},
        {"", "nano -w", {desktop, {"x-terminal-emulator", "-e", "nano", "-w", path}}},
        {"  ", "", {desktop}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorCommandLines(c.visual, c.editor, path), c.commands) << c.visual.toStdString();
}

TEST(EditorCommand, SplitsTheEditorsArgumentsButKeepsThePathWhole) {
    const QString path = "/data/x; rm -rf ~";
    EXPECT_EQ(EditorCommandLines("emacsclient -n \"--alternate-editor=\"", "", path).first(),
              QStringList({"emacsclient", "-n", "--alternate-editor=", path}));
}

// The real host starting programs found on a PATH of stand-ins, each of which notes how it was
// started; $VISUAL and $EDITOR as the test sets them.
class EditorStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bin.isValid());
        m_savedPath = qgetenv("PATH");
        m_savedVisual = qgetenv("VISUAL");
        m_savedEditor = qgetenv("EDITOR");
        qputenv("PATH", m_bin.path().toLocal8Bit());
        qunsetenv("VISUAL");
        qunsetenv("EDITOR");
    }
    void TearDown() override {
        qputenv("PATH", m_savedPath);
        qputenv("VISUAL", m_savedVisual);
        qputenv("EDITOR", m_savedEditor);
        if (m_savedVisual.isNull()) qunsetenv("VISUAL");
        if (m_savedEditor.isNull()) qunsetenv("EDITOR");
    }
    void StandIn(const QString& name) {
        QFile script(m_bin.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"${0##*/} $*\" > \"$0.started\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // What the stand-in was started with, once it ran; empty when it never ran.
    std::string Started(const QString& name, bool expected) {
        QFile note(m_bin.filePath(name + ".started"));
        if (expected) (void)QTest::qWaitFor([&] { return note.exists() && note.size() > 0; }, 5000);
        if (!note.open(QIODevice::ReadOnly)) return {};
        return note.readAll().trimmed().toStdString();
    }

    QTemporaryDir m_bin;
    QByteArray m_savedPath;
    QByteArray m_savedVisual;
    QByteArray m_savedEditor;
    testing::QuietHost m_host{PathMapper("/home/analyst/tavo", "/home/analyst/tavo/drives"),
                              "/dev/null/no-port"};  // no port is read here
};

TEST_F(EditorStart, ATerminalEditorRunsInATerminalWhenTheDesktopCannotOpenTheFile) {
    StandIn("vi");
    StandIn("x-terminal-emulator");
    qputenv("EDITOR", "vi");
    m_host.StartEditor("c:\\tavo\\tavo.cfg");
    EXPECT_EQ(Started("x-terminal-emulator", true), "x-terminal-emulator -e vi /home/analyst/tavo/tavo.cfg");
    EXPECT_TRUE(m_host.Asked().empty());
    EXPECT_EQ(Started("vi", false), "");  // never detached without a terminal
}

TEST_F(EditorStart, TheDesktopOpensTheFileUnlessVisualNamesAnEditor) {
    StandIn("vi");
    StandIn("xdg-open");
    StandIn("x-terminal-emulator");
    qputenv("EDITOR", "vi");
    m_host.StartEditor("c:\\tavo\\tavo.cfg");
    EXPECT_EQ(Started("xdg-open", true), "xdg-open /home/analyst/tavo/tavo.cfg");
    StandIn("mousepad");
    qputenv("VISUAL", "mousepad");
    m_host.StartEditor("c:\\tavo\\tavo.cfg");
    EXPECT_EQ(Started("mousepad", true), "mousepad /home/analyst/tavo/tavo.cfg");
    EXPECT_TRUE(m_host.Asked().empty());
    EXPECT_EQ(Started("x-terminal-emulator", false), "");
}

TEST_F(EditorStart, TheAnalystIsToldWhenNothingCouldBeStarted) {
    qputenv("EDITOR", "vi");
    m_host.StartEditor("c:\\tavo\\tavo.cfg");
    ASSERT_EQ(m_host.Asked().size(), 1u);
    EXPECT_EQ(m_host.Asked()[0],
              "Text editor: No program could be started to open /home/analyst/tavo/tavo.cfg (tried xdg-open, "
              "x-terminal-emulator). Set VISUAL to a text editor of this computer.");
}

}  // namespace
}  // namespace tavo
