// The windows the analyst opens from the acquisition screen and the main menu to steer a run:
// the change-step and run remarks dialogs and the configuration editor.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/ChangeStepDialog.h"
#include "app/ConfigEditor.h"
#include "app/RemarksDialog.h"
#include "gui/GuiHost.h"
#include "model/Configuration.h"
#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

class OperatorWindows : public GuiFixture {
protected:
    bool Shows(const char* form) {
        return WaitUntil([&] { return View(form) && View(form)->isVisible(); });
    }
    void OpenAcquisitionScreen() {
        WriteBaseFile("002", {"07", "08", "09"});
        StartWithTemplate();
        RunSamplesAs("TQA");
        ASSERT_TRUE(Shows("frmAquire")) << m_boxes.Transcript();
    }
};

TEST_F(OperatorWindows, TheChangeStepDialogPutsTheRunIntoTheChosenStep) {
    OpenAcquisitionScreen();
    m_session->Host().Dispatch([&] { OpenChangeStep(State()); });
    ASSERT_TRUE(Shows("frmChangeStep"));
    ScreenView* dialog = View("frmChangeStep");
    EXPECT_EQ(dialog->windowTitle(), "Change TAvo Process");
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(Find<QRadioButton>("frmChangeStep", "Option1(5)")->isChecked()) << "Load Sample";
    ExpectEveryControlShown("frmChangeStep");
    KeepPicture("frmChangeStep", "change-step");

    auto* readRa = Find<QRadioButton>("frmChangeStep", "Option1(7)");
    QTest::mouseClick(readRa, Qt::LeftButton, {}, QPoint(6, readRa->height() / 2));  // on its circle
    QTest::mouseClick(Find<QPushButton>("frmChangeStep", "cmdReset"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(State().screens.frmAquire.At("Command1").text, "Read Ra");
    EXPECT_TRUE(State().run.AwaitingRa);
}

TEST_F(OperatorWindows, TheRemarksDialogStoresARemarkAndStaysOpen) {
    OpenAcquisitionScreen();
    m_session->Host().Dispatch([&] { OpenRemarks(State()); });
    ASSERT_TRUE(Shows("frmRemarks"));
    ScreenView* dialog = View("frmRemarks");
    EXPECT_EQ(dialog->windowTitle(), "Run Remarks");
    EXPECT_TRUE(dialog->windowFlags() & Qt::Tool) << "not in the task bar";
    EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(Find<QRadioButton>("frmRemarks", "optSource(1)")->isChecked()) << "Reader";
    EXPECT_TRUE(Find<QRadioButton>("frmRemarks", "optFor(1)")->isChecked()) << "Next Sample";
    ExpectEveryControlShown("frmRemarks");
    KeepPicture("frmRemarks", "remarks");

    auto* text = Find<QPlainTextEdit>("frmRemarks", "txtRemarks");
    text->setFocus();
    QTest::keyClicks(text, "foggy vial");
    QTest::mouseClick(Find<QPushButton>("frmRemarks", "cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return State().station.table.Cell(1, kColReadCom) == "foggy vial"; }));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(OperatorWindows, TheConfigurationEditorShowsFourGroupsAndWritesTheFile) {
    StartWithTemplate();
    QTest::mouseClick(Find<QPushButton>("FrmMain", "Command1(1)"), Qt::LeftButton);  // "Edit tavo.cfg"
    ASSERT_TRUE(Shows("frmEditCFG"));
    EXPECT_TRUE(View("FrmMain")->isVisible()) << "the menu stays open beneath it";
    ScreenView* editor = View("frmEditCFG");
    EXPECT_EQ(editor->windowTitle(), "Edit Tavo.cfg");
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowCloseButtonHint) << "its buttons are the ways out";
    EXPECT_EQ(Find<QLineEdit>("frmEditCFG", "Text1(200)")->text(), "0707SL");
    EXPECT_EQ(Find<QLabel>("frmEditCFG", "Text1(211).label")->text(), "Tmp File Read Interval");
    EXPECT_TRUE(Find<QRadioButton>("frmEditCFG", "Option1(0)")->isChecked()) << "Current Blank or";
    ExpectEveryControlShown("frmEditCFG");
    KeepPicture("frmEditCFG", "config-editor");

    auto* ship = Find<QLineEdit>("frmEditCFG", "Text1(201)");
    ship->setFocus();
    ship->selectAll();
    QTest::keyClicks(ship, "Ocean Starr");
    m_boxes.Answer(QMessageBox::Ok);
    QTest::mouseClick(Find<QPushButton>("frmEditCFG", "cmdUpdate"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return ConfigValue(State().configuration, 1, 30) == "Ocean Starr"; }));
    QFile file(m_home.path() + "/tavo.cfg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Ocean Starr"));
}

// A line edit keeps the CR LF of a pasted text: the box takes blanks, so tavo.cfg keeps 41 lines.
TEST_F(OperatorWindows, ALineBreakPastedIntoTheEditorReachesTavoCfgAsBlanks) {
    StartWithTemplate();
    QTest::mouseClick(Find<QPushButton>("FrmMain", "Command1(1)"), Qt::LeftButton);  // "Edit tavo.cfg"
    ASSERT_TRUE(Shows("frmEditCFG"));
    auto* ship = Find<QLineEdit>("frmEditCFG", "Text1(201)");
    ship->setFocus();
    ship->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("Sea\r\nLark"));
    ship->paste();
    EXPECT_TRUE(WaitUntil([&] { return State().screens.frmEditCFG.At("Text1", 201).text == "Sea  Lark"; }));
    m_boxes.Answer(QMessageBox::Ok);
    QTest::mouseClick(Find<QPushButton>("frmEditCFG", "cmdUpdate"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return ConfigValue(State().configuration, 1, 30) == "Sea  Lark"; }));
    EXPECT_EQ(ship->text(), "Sea  Lark");
    QFile file(m_home.path() + "/tavo.cfg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 41);
}

}  // namespace
}  // namespace tavo::testing
