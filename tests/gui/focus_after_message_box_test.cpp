// The focus on the real windows around message boxes and dialogs: a box that is left after one
// still runs what leaving it does, and the keyboard goes on where the analyst left it.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>

#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

// Keys go where the window system sends them: to the focused widget of the active window.
QWidget* Keyboard() {
    return QApplication::focusWidget();
}

class FocusAfterBoxes : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        WriteBaseFile("002", {"07", "08", "09"});
        StartWithTemplate();
    }
    void StartRun() {
        RunSamplesAs("TQA");
        ASSERT_TRUE(WaitUntil([&] { return View("frmAquire") && View("frmAquire")->isVisible(); }));
        View("frmAquire")->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(View("frmAquire")));
    }
    // A click as a window system makes it: a window that was not active becomes active with it,
    // and the widget clicked into takes the focus as the window does.
    void ClickInto(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        if (!widget->window()->isActiveWindow()) {
            widget->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
        }
        QTest::qWait(1);
    }
    // Where no window manager runs (Xvfb, a kiosk session), the window a message box closed over
    // need not have the keyboard again: another window has it here, as the X server left it.
    void LoseTheKeyboard() {
        m_elsewhere.show();
        m_elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_elsewhere));
    }
    // Replaces the focused box's text with keys: select all, then type.
    void TypeKeys(const QString& text) {
        ASSERT_NE(Keyboard(), nullptr) << "no window has the keyboard";
        QTest::keyClick(Keyboard(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Keyboard(), text);
        QTest::qWait(1);
    }
    void PressKey(Qt::Key key) {
        ASSERT_NE(Keyboard(), nullptr) << "no window has the keyboard after " << m_boxes.Transcript();
        QTest::keyClick(Keyboard(), key);
        QTest::qWait(1);
    }
    QLineEdit* Header(int field) {
        return Find<QLineEdit>("frmAquire", QString("txtStaInfo(%1)").arg(field));
    }
    const std::string& Cell(int row, int column) { return State().station.table.Cell(row, column); }
    const std::string& Step() { return State().screens.frmAquire.At("Command1").text; }

    QWidget m_elsewhere;
};

struct HeaderEdit {
    int field;
    const char* typed;
    int leaveInto;
    int column;
    const char* first;
    const char* last;
};

constexpr HeaderEdit kHeaderEdits[] = {
    {7, "40", 6, kColVial, "40", "42"},
    {6, "17", 7, kColSample, "17", "19"},
};

TEST_F(FocusAfterBoxes, AHeaderBoxLeftAfterAMessageBoxRenumbers) {
    StartRun();
    for (const HeaderEdit& edit : kHeaderEdits) {
        m_boxes.Answer(QMessageBox::Ok);
        PressKey(Qt::Key_F1);
        ASSERT_FALSE(m_boxes.Seen().empty());
        ClickInto(Header(edit.field));
        TypeKeys(edit.typed);
        EXPECT_EQ(Header(edit.field)->text(), edit.typed);
        ClickInto(Header(edit.leaveInto));
        EXPECT_EQ(Cell(1, edit.column), edit.first) << edit.field << m_boxes.Transcript();
        EXPECT_EQ(Cell(3, edit.column), edit.last) << edit.field;
    }
    EXPECT_EQ(State().station.VialCounter, 42);
    EXPECT_EQ(m_boxes.Unanswered(), 0) << m_boxes.Transcript();
}

// The analyst looked at another window, then clicked straight into the vial box: the window
// comes back with the focus in it.
TEST_F(FocusAfterBoxes, ABoxClickedIntoWhileAnotherWindowWasActiveIsEnteredAndLeft) {
    StartRun();
    LoseTheKeyboard();
    ClickInto(Header(7));
    TypeKeys("40");
    ClickInto(Header(6));
    EXPECT_EQ(Cell(1, kColVial), "40");
    EXPECT_EQ(Cell(3, kColVial), "42");
}

// The cruise question comes whatever happened before: here an earlier update's OK.
TEST_F(FocusAfterBoxes, ANewCruiseAfterAnUpdatesOkIsAskedAboutAndCarriedIntoThePaths) {
    QTest::mouseClick(Find<QPushButton>("FrmMain", "Command1(1)"), Qt::LeftButton);  // Edit tavo.cfg
    ASSERT_TRUE(WaitUntil([&] { return View("frmEditCFG") && View("frmEditCFG")->isVisible(); }));
    View("frmEditCFG")->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(View("frmEditCFG")));
    auto* update = Find<QPushButton>("frmEditCFG", "cmdUpdate");
    m_boxes.Answer(QMessageBox::Ok);
    ClickInto(update);
    const std::size_t seen = m_boxes.Seen().size();
    ASSERT_GE(seen, 1u);
    ASSERT_EQ(m_boxes.Seen().back().text.toStdString(), "C:\\TAvo\\tavo.cfg updated.");
    LoseTheKeyboard();
    ClickInto(Find<QLineEdit>("frmEditCFG", "Text1(200)"));
    TypeKeys("0804OT");
    m_boxes.Answer(QMessageBox::Yes);
    m_boxes.Answer(QMessageBox::Ok);
    ClickInto(update);
    ASSERT_EQ(m_boxes.Seen().size(), seen + 2) << m_boxes.Transcript();
    EXPECT_EQ(m_boxes.Seen()[seen].title, "Change Cruise Everywhere?");
    EXPECT_EQ(m_boxes.Seen()[seen + 1].text.toStdString(), "C:\\TAvo\\tavo.cfg updated.");
    QFile written(m_home.path() + "/tavo.cfg");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString configuration = QString::fromLatin1(written.readAll());
    EXPECT_TRUE(configuration.startsWith("0804OT")) << configuration.toStdString();
    EXPECT_TRUE(configuration.contains("Q:\\quarn\\2007\\0804\\chl\\")) << configuration.toStdString();
    EXPECT_FALSE(configuration.contains("\\0707\\")) << configuration.toStdString();
}

// Enter gives the action button the focus and Space presses it, whatever box or dialog closed
// just before and however it was closed.
TEST_F(FocusAfterBoxes, EnterThenSpaceAfterABoxOrDialogPressesTheActionButton) {
    StartRun();
    const auto closeDialog = [this](const char* form) {
        ASSERT_TRUE(WaitUntil([&] { return View(form) && View(form)->isVisible(); })) << form;
        ClickInto(Find<QPushButton>(form, "cmdCancel"));
        ASSERT_FALSE(View(form)->isVisible()) << form;
    };
    const struct {
        const char* what;
        std::function<void()> openAndClose;
    } cases[] = {
        {"the help, its OK taken with Enter",
         [&] {
             m_boxes.AnswerWithKey(Qt::Key_Return);
             PressKey(Qt::Key_F1);
         }},
        {"the restart question, answered No",
         [&] {
             m_boxes.Answer(QMessageBox::No);
             PressKey(Qt::Key_F8);
         }},
        {"the change-step dialog, closed with Cancel",
         [&] {
             m_boxes.Answer(QMessageBox::Yes);
             PressKey(Qt::Key_F4);
             closeDialog("frmChangeStep");
         }},
        {"the remarks dialog, closed with Cancel",
         [&] {
             PressKey(Qt::Key_F9);
             closeDialog("frmRemarks");
         }},
    };
    for (const auto& c : cases) {
        ClickInto(Find<QRadioButton>("frmAquire", "Option1(0)"));
        ClickInto(Find<QRadioButton>("frmAquire", "Option1(2)"));
        ASSERT_EQ(Step(), "Load Copro 3-1") << c.what;
        ClickInto(Header(1));  // the focus in a box, away from the action button
        const std::size_t seen = m_boxes.Seen().size();
        c.openAndClose();
        EXPECT_GE(m_boxes.Seen().size(), seen) << c.what;
        PressKey(Qt::Key_Return);
        EXPECT_EQ(Keyboard(), Find<QPushButton>("frmAquire", "Command1")) << c.what;
        PressKey(Qt::Key_Space);
        EXPECT_EQ(Step(), "Reading 3-1") << c.what << m_boxes.Transcript();
    }
    EXPECT_EQ(m_boxes.Unanswered(), 0) << m_boxes.Transcript();
}

}  // namespace
}  // namespace tavo::testing
