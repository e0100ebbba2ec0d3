// The What's Next dialog in its real window: opened after a recalculation, its choices pressed as
// an analyst would, the station saved and the next one brought up.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "gui/GuiHost.h"
#include "gui/Printout.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

class WhatsNextWindow : public GuiFixture {
protected:
    // Station 002 run already, with the base file of station 003 beside it.
    void SetUp() override {
        GuiFixture::SetUp();
        const QString folder = m_home.path() + "/drives/q/quarn/2007/0707/chl";
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + "/chl002");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "93.3 26.7\r\nKALDER\r\n0.0060 0.0060 0.0060 0.0060\r\n0.0060 0.0060 0.0060 0.0060\r\n"
            "002   2  0.00987  2.011\r\n2  07   10  138  8   1 '1'   50155   26301\r\n"
            "2  08   20  138  8   1 '1'   41020   21876\r\n");
        file.close();
        WriteBaseFile("003", {"07", "08", "09"});
        StartWithTemplate();
        RunSamplesAs("TQA");
        ASSERT_TRUE(Shows("frmRecalc")) << m_boxes.Transcript();
        QTest::mouseClick(Find<QPushButton>("frmRecalc", "Command1(0)"), Qt::LeftButton);
        ASSERT_TRUE(Shows("frmWhatsNext")) << m_boxes.Transcript();
    }
    bool Shows(const char* form) {
        return WaitUntil([&] { return View(form) && View(form)->isVisible(); });
    }
    QRadioButton* Choice(int index) {
        return Find<QRadioButton>("frmWhatsNext", QString("Option1(%1)").arg(index));
    }
    QString Data(const QString& name) const {
        QFile file(m_home.path() + "/drives/q/quarn/2007/0707/chl/" + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
};

TEST_F(WhatsNextWindow, ShowsItsChoicesWithPrintSaveChosenAfterARecalculation) {
    ScreenView* dialog = View("frmWhatsNext");
    EXPECT_EQ(dialog->windowTitle(), "Select What's Next");
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(Choice(5)->isChecked());
    EXPECT_EQ(Choice(0)->text(), "&Next Station");
    EXPECT_EQ(Choice(0)->toolTip(), "Saves this station and loads the next");
    EXPECT_TRUE(Find<QCheckBox>("frmWhatsNext", "Check2(0)")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("frmWhatsNext", "Check2(1)")->isChecked());
    auto* ok = Find<QPushButton>("frmWhatsNext", "cmdOK");
    EXPECT_EQ(ok->nextInFocusChain(), Choice(0)) << "OK comes first in the keyboard order";
    auto* menu = dialog->findChild<QMenuBar*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "&Printer Select");
    // Without an installed printer the selection says so (the printout then goes to a PDF file).
    if (!Printout::PrinterInstalled()) {
        m_boxes.Answer(QMessageBox::Ok);
        menu->actions()[0]->trigger();
        ASSERT_TRUE(WaitUntil([&] { return m_boxes.Seen().size() == 3u; })) << m_boxes.Transcript();
        EXPECT_EQ(m_boxes.Seen().back().title, "Printer Select");
        EXPECT_TRUE(dialog->isVisible());
    }
    ExpectEveryControlShown("frmWhatsNext");
    KeepPicture("frmWhatsNext", "whats-next-choices");
}

// The analyst reads the last Ra and Rb off the table while choosing: the dialog stands beside the
// table, never over it, and wholly on the screen.
TEST_F(WhatsNextWindow, OpensBesideTheTableWhollyOnTheScreen) {
    ScreenView* dialog = View("frmWhatsNext");
    QWidget* table = Find<QWidget>("frmAquire", "datalog");
    const QRect grid(table->mapToGlobal(QPoint(0, 0)), table->size());
    const QRect placed = dialog->frameGeometry();
    EXPECT_FALSE(placed.intersects(grid))
        << "dialog " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height()
        << ", table " << grid.x() << "," << grid.y() << " " << grid.width() << "x" << grid.height();
    EXPECT_TRUE(dialog->screen()->availableGeometry().contains(placed));
}

TEST_F(WhatsNextWindow, CancelAnsweredNoStaysAndNextStationWithOkSavesAndLoadsTheNext) {
    m_boxes.Answer(QMessageBox::No);
    QTest::mouseClick(Find<QPushButton>("frmWhatsNext", "cmdCancel"), Qt::LeftButton);
    ASSERT_EQ(m_boxes.Seen().size(), 3u) << m_boxes.Transcript();
    EXPECT_EQ(m_boxes.Seen().back().title, "DUMPING DATA!!!");
    EXPECT_TRUE(View("frmWhatsNext")->isVisible());
    EXPECT_TRUE(Choice(5)->isChecked());

    QTest::mouseClick(Find<QCheckBox>("frmWhatsNext", "Check2(0)"), Qt::LeftButton);  // no printout
    QTest::mouseClick(Choice(0), Qt::LeftButton);
    EXPECT_TRUE(State().screens.frmWhatsNext.At("Option1", 0).checked);
    QTest::mouseClick(Find<QPushButton>("frmWhatsNext", "cmdOK"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !View("frmWhatsNext")->isVisible(); }));
    EXPECT_EQ(m_boxes.Unanswered(), 0) << m_boxes.Transcript();
    EXPECT_TRUE(!View("frmProgress") || !View("frmProgress")->isVisible());
    EXPECT_EQ(State().station.ProcNumber, "003");
    EXPECT_EQ(RunStep(State()), "Load Sample");
    EXPECT_TRUE(Find<QPushButton>("frmWhatsNext", "cmdOK")->isEnabled());
    EXPECT_TRUE(Data("chl002Base").startsWith("93.3 26.7\r\nKALDER\r\n0.0060"));
    EXPECT_TRUE(Data("chl002").contains("2  07   10  138  8   1 '1'   50155   26301\r\n"));
    EXPECT_TRUE(Data("chl002.htm").contains("</html>"));
}

// The notice of where the printout went is about the station: it stays over the acquisition
// screen once What's Next has closed, not over the hidden dialog (behind the screen).
TEST_F(WhatsNextWindow, ThePrinterNoticeOfNextStationStaysOverTheAcquisitionScreen) {
    qputenv("TAVO_PRINT_PDF", "1");
    QTest::mouseClick(Choice(0), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("frmWhatsNext", "cmdOK"), Qt::LeftButton);
    qunsetenv("TAVO_PRINT_PDF");
    ASSERT_TRUE(WaitUntil([&] { return !View("frmWhatsNext")->isVisible(); })) << m_boxes.Transcript();
    QMessageBox* notice = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget);
            box && box->isVisible() && box->windowTitle() == "Printer")
            notice = box;
    ASSERT_NE(notice, nullptr) << "no printer notice";
    EXPECT_EQ(notice->parentWidget(), View("frmAquire"));
    EXPECT_TRUE(notice->text().contains("chl002.pdf")) << notice->text().toStdString();
    notice->close();
}

TEST_F(WhatsNextWindow, ADoubleClickOnEndCoprosAsksBeginOrEnd) {
    m_boxes.Answer(QMessageBox::Yes);
    QTest::mouseDClick(Choice(4), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !View("frmWhatsNext")->isVisible(); })) << m_boxes.Transcript();
    EXPECT_EQ(m_boxes.Seen().back().title, "Begin or End Copros?");
    EXPECT_EQ(ModeOption(State(), 2).text, "Copros");
    EXPECT_EQ(State().run.RunMode, "COPROS");
    EXPECT_EQ(RunStep(State()), "Load Copro 3-1");
}


// Where the window system cannot place windows (Wayland; forced here on other platforms), What's
// Next is a panel inside the acquisition screen: beside the table, below the reading, the chart
// and the action button, with the same controls and keys.
class WhatsNextDocked : public WhatsNextWindow {
protected:
    void SetUp() override {
        const QByteArray expected = qgetenv("TAVO_TEST_PLATFORM");  // set by the test run on weston
        if (!expected.isEmpty()) ASSERT_EQ(QGuiApplication::platformName().toStdString(), expected.toStdString());
        if (!QGuiApplication::platformName().startsWith("wayland")) qputenv("TAVO_WHATS_NEXT", "docked");
        WhatsNextWindow::SetUp();
    }
    void TearDown() override {
        WhatsNextWindow::TearDown();
        qunsetenv("TAVO_WHATS_NEXT");
    }
    static QRect OnScreen(const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
};

TEST_F(WhatsNextDocked, StandsInsideTheAcquisitionScreenBesideTheTableAndBelowTheReading) {
    ScreenView* panel = View("frmWhatsNext");
    ScreenView* screen = View("frmAquire");
    EXPECT_EQ(panel->window(), screen);
    const QRect placed = OnScreen(panel);
    EXPECT_TRUE(OnScreen(screen).contains(placed));
    for (const char* uncovered : {"datalog", "txtReading", "pctCanvas", "Text4(0)", "Command1", "cmdQuit"}) {
        QWidget* widget = Find<QWidget>("frmAquire", uncovered);
        ASSERT_NE(widget, nullptr) << uncovered;
        const QRect r = OnScreen(widget);
        EXPECT_FALSE(placed.intersects(r)) << uncovered << " is covered: panel " << placed.x() << "," << placed.y() << " "
            << placed.width() << "x" << placed.height() << ", it " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    // Titled as the dialog, with its menu and every control.
    EXPECT_NE(panel->findChild<QLabel*>(), nullptr);
    bool titled = false;
    for (QLabel* label : panel->findChildren<QLabel*>()) titled = titled || label->text() == "Select What's Next";
    EXPECT_TRUE(titled);
    ASSERT_NE(panel->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(panel->findChild<QMenuBar*>()->actions().value(0)->text(), "&Printer Select");
    EXPECT_TRUE(Choice(5)->isChecked());
    ExpectEveryControlShown("frmWhatsNext");
    KeepPicture("frmAquire", "whats-next-docked");
}

// By the keyboard alone: the panel has it when it opens ("OK"), the choices follow in the keyboard
// order, and once the next station is loaded the acquisition screen has it again, in a widget of
// its own, not in the hidden panel.
TEST_F(WhatsNextDocked, TakesTheKeyboardWhenItOpensAndGivesItBackWhenItCloses) {
    // The screen's own focus widget: a compositor without a seat (weston headless) activates no window.
    QWidget* screen = View("frmAquire");
    auto* ok = Find<QPushButton>("frmWhatsNext", "cmdOK");
    ASSERT_TRUE(WaitUntil([&] { return screen->focusWidget() == ok; }));
    QTest::keyClick(ok, Qt::Key_Tab);
    ASSERT_EQ(screen->focusWidget(), Choice(0));
    QTest::keyClick(Choice(0), Qt::Key_Space);
    EXPECT_TRUE(State().screens.frmWhatsNext.At("Option1", 0).checked);
    QTest::keyClick(Choice(0), Qt::Key_Backtab);
    ASSERT_EQ(screen->focusWidget(), ok);
    QTest::keyClick(Find<QCheckBox>("frmWhatsNext", "Check2(0)"), Qt::Key_Space);  // no printout
    ok->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ok, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !View("frmWhatsNext")->isVisible(); })) << m_boxes.Transcript();
    EXPECT_EQ(State().station.ProcNumber, "003");
    EXPECT_EQ(RunStep(State()), "Load Sample");
    QWidget* focus = screen->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(View("frmWhatsNext")->isAncestorOf(focus));
}

}  // namespace
}  // namespace tavo::testing
