// The acquisition screen's keys and buttons on the real window: each function key, pressed in
// whatever box has the focus, and each button do what the program's handlers say, with their
// questions as real message boxes.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "gui/StationGrid.h"
#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

class OperatorKeys : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        WriteBaseFile("002", {"07", "08", "09"});
        StartWithTemplate();
        RunSamplesAs("TQA");
        ASSERT_TRUE(Shows("frmAquire")) << m_boxes.Transcript();
        View("frmAquire")->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(View("frmAquire")));
    }
    bool Shows(const char* form) {
        return WaitUntil([&] { return View(form) && View(form)->isVisible(); });
    }
    // A key pressed in the Line.Sta box, as an analyst typing there would.
    void PressInBox(Qt::Key key) {
        auto* box = Find<QLineEdit>("frmAquire", "txtStaInfo(1)");
        box->setFocus();
        QTest::qWait(1);
        QTest::keyClick(box, key);
        QTest::qWait(1);
    }
    void Press(const char* button) {
        QTest::mouseClick(Find<QPushButton>("frmAquire", button), Qt::LeftButton);
        QTest::qWait(1);
    }
    QString LastTitle() const { return m_boxes.Seen().empty() ? QString() : m_boxes.Seen().back().title; }
    const Control& Model(const char* name, int index = -1) {
        return State().screens.frmAquire.At(name, index);
    }
};

TEST_F(OperatorKeys, EachFunctionKeyReachesTheScreenWhateverBoxHasTheFocus) {
    const struct {
        Qt::Key key;
        QMessageBox::StandardButton answer;
        const char* title;
        std::function<bool()> done;
    } cases[] = {
        {Qt::Key_F1, QMessageBox::Ok, "tavo",
         [] { return true; }},  // the program's name: no title of its own
        {Qt::Key_F3, QMessageBox::Yes, "Override?", [] { return true; }},
        {Qt::Key_F8, QMessageBox::Yes, "Do you want to start over?",
         [this] { return Model("Command1").text == "Load Blank"; }},
        {Qt::Key_F4, QMessageBox::Yes, "Change step?",
         [this] { return View("frmChangeStep") && View("frmChangeStep")->isVisible(); }},
        {Qt::Key_F9, QMessageBox::NoButton, nullptr,
         [this] { return View("frmRemarks") && View("frmRemarks")->isVisible(); }},
        {Qt::Key_F6, QMessageBox::Yes, "Recalculate?",
         [this] { return View("frmWhatsNext") && View("frmWhatsNext")->isVisible(); }},
        {Qt::Key_F10, QMessageBox::Yes, "Reset Program?",
         [this] { return View("frmLogin") && View("frmLogin")->isVisible(); }},
    };
    for (const auto& c : cases) {
        View("frmAquire")->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(View("frmAquire")));
        const std::size_t seen = m_boxes.Seen().size();
        if (c.answer != QMessageBox::NoButton) m_boxes.Answer(c.answer);
        PressInBox(c.key);
        EXPECT_TRUE(WaitUntil([&] { return c.done(); })) << c.key << m_boxes.Transcript();
        EXPECT_EQ(m_boxes.Seen().size(), seen + (c.title ? 1 : 0)) << c.key;
        if (c.title) {
            EXPECT_EQ(LastTitle(), c.title) << c.key;
        }
        EXPECT_EQ(Find<QLineEdit>("frmAquire", "txtStaInfo(1)")->text().toStdString(),
                  Model("txtStaInfo", 1).text)
            << "the box typed nothing";
    }
    EXPECT_EQ(m_boxes.Unanswered(), 0);
}

TEST_F(OperatorKeys, EnterOnTheRecalculateRestartAndResetQuestionsAnswersNo) {
    Press("cmdSkip");  // the begin blank: a restart would take the caption back to "Load Blank"
    ASSERT_EQ(Model("Command1").text, "Load Copro 3-1");
    const struct {
        Qt::Key key;
        const char* title;
    } cases[] = {{Qt::Key_F6, "Recalculate?"}, {Qt::Key_F8, "Do you want to start over?"},
                 {Qt::Key_F10, "Reset Program?"}};
    for (const auto& c : cases) {
        const std::size_t seen = m_boxes.Seen().size();
        m_boxes.AnswerWithKey(Qt::Key_Return);
        PressInBox(c.key);
        ASSERT_TRUE(WaitUntil([&] { return m_boxes.Seen().size() == seen + 1; })) << c.title;
        EXPECT_EQ(LastTitle(), c.title);
        EXPECT_EQ(m_boxes.Seen().back().answer, QMessageBox::No) << c.title;
        QTest::qWait(1);
        EXPECT_EQ(Model("Command1").text, "Load Copro 3-1") << c.title;
        EXPECT_FALSE(View("frmWhatsNext") && View("frmWhatsNext")->isVisible()) << c.title;
        EXPECT_FALSE(View("frmLogin") && View("frmLogin")->isVisible()) << c.title;
        EXPECT_TRUE(View("frmAquire")->isVisible()) << c.title;
    }
}

TEST_F(OperatorKeys, TheButtonsPauseStepBackSkipAndAskBeforeQuitting) {
    Press("cmdPause");
    EXPECT_EQ(Find<QPushButton>("frmAquire", "cmdPause")->text(), "&Resume");
    EXPECT_TRUE(State().run.paused);
    Press("cmdPause");
    EXPECT_EQ(Find<QPushButton>("frmAquire", "cmdPause")->text(), "&Pause");
    EXPECT_FALSE(State().run.paused);

    Press("cmdSkip");  // the begin blank
    EXPECT_EQ(Find<QLineEdit>("frmAquire", "txtBlank(0)")->text(), "-99.00");
    EXPECT_EQ(Model("Command1").text, "Load Copro 3-1");
    Press("cmdBack");
    EXPECT_EQ(Find<QPushButton>("frmAquire", "Command1")->text(), "Load Blank");
    EXPECT_EQ(QApplication::focusWidget(), Find<QPushButton>("frmAquire", "Command1"));

    m_boxes.Answer(QMessageBox::No);
    Press("cmdQuit");
    EXPECT_EQ(LastTitle(), "Do You Want to Quit? Y/N");
    EXPECT_TRUE(View("frmAquire")->isVisible());
    EXPECT_FALSE(State().ended);
}

TEST_F(OperatorKeys, ADoubleClickOnACellMovesTheMeasurementAfterTwoQuestions) {
    auto* grid = Find<StationGrid>("frmAquire", "datalog");
    const QRect cell = grid->visualRect(grid->model()->index(2, 4));  // row 3, Ra
    m_boxes.Answer(QMessageBox::Yes);
    m_boxes.Answer(QMessageBox::Yes);
    // A double click as the mouse makes it: a click, then the second press that doubles it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(WaitUntil([&] { return State().station.CurrentRow == 3; })) << m_boxes.Transcript();
    EXPECT_EQ(Model("Command1").text, "Acidify");
    EXPECT_TRUE(State().run.AwaitingRa);
    ASSERT_GE(m_boxes.Seen().size(), 2u);
    EXPECT_EQ(m_boxes.Seen().back().title, "Do not use the double-click relocate feature to skip samples!");
}

}  // namespace
}  // namespace tavo::testing
