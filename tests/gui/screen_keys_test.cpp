// Keys and focus on a real window: the screen's own key handler sees every key first, whatever
// box has the focus; what it leaves is typed at the cursor; entering and leaving boxes reach it.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "gui/StationGrid.h"
#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

std::vector<std::string> g_events;

bool RecordKey(Program&, const std::string& key) {
    g_events.push_back("key " + key);
    return key == "F5" || key == "x";  // the screen keeps these
}
void RecordEnter(Program&, Control& control) {
    g_events.push_back("enter " + control.Key());
}
void RecordLeave(Program&, Control& control) {
    g_events.push_back("leave " + control.Key());
}

class ScreenKeys : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        WriteBaseFile("002", {"07", "08", "09"});
        StartWithTemplate();
        RunSamplesAs("TQA");
        ASSERT_TRUE(WaitUntil([&] { return View("frmAquire") && View("frmAquire")->isVisible(); }));
        View("frmAquire")->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(View("frmAquire")));
        g_events.clear();
        ScreenHandlers& handlers = State().screens.frmAquire.handlers;
        handlers.key = &RecordKey;
        handlers.enter = &RecordEnter;
        handlers.leave = &RecordLeave;
    }
    void ClickInto(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::qWait(1);  // focus changes are handled in order, before the next event
    }
};

TEST_F(ScreenKeys, TheScreenSeesKeysBeforeTheBoxAndTheBoxTypesWhatIsLeft) {
    auto* factor = Find<QLineEdit>("frmAquire", "txtStaInfo(3)");
    ClickInto(factor);
    factor->setCursorPosition(1);  // inside "0.00987"
    QTest::keyClicks(factor, "5x");
    QTest::keyClick(factor, Qt::Key_F5);
    QTest::keyClick(factor, Qt::Key_Space);
    EXPECT_EQ(factor->text(), "05 .00987") << "typed at the cursor, less what the screen kept";
    EXPECT_EQ(State().screens.frmAquire.At("txtStaInfo", 3).text, "05 .00987");
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"enter txtStaInfo(3)", "key 5", "key x", "key F5", "key Space"}));
}

TEST_F(ScreenKeys, LeavingABoxForAnotherReachesTheScreenInOrder) {
    ClickInto(Find<QLineEdit>("frmAquire", "txtStaInfo(6)"));
    ClickInto(Find<QLineEdit>("frmAquire", "txtStaInfo(7)"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter txtStaInfo(6)", "leave txtStaInfo(6)",
                                                  "enter txtStaInfo(7)"}));
    EXPECT_EQ(State().screens.frmAquire.focus, "txtStaInfo(7)");
}

TEST_F(ScreenKeys, KeysInTheGridGoToTheScreenForTheCurrentCell) {
    auto* grid = Find<StationGrid>("frmAquire", "datalog");
    const QRect cell = grid->visualRect(grid->model()->index(2, 9));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(grid, Qt::Key_1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(g_events, (std::vector<std::string>{"key 1", "key Enter"}));
    EXPECT_EQ(State().station.table.currentRow, 3);
    EXPECT_EQ(State().station.table.currentColumn, 9);
    EXPECT_EQ(grid->model()->index(2, 9).data().toString(), "138") << "the grid itself edits nothing";
}

TEST_F(ScreenKeys, WhatTheProgramWritesShowsAfterTheEvent) {
    auto* factor = Find<QLineEdit>("frmAquire", "txtStaInfo(3)");
    State().screens.frmAquire.handlers.changed = [](Program& program, Control& control) {
        if (control.name == "txtStaInfo" && control.index == 3)
            program.screens.frmAquire.At("txtStaInfo", 4).text = control.text;
    };
    ClickInto(factor);
    QTest::keyClick(factor, Qt::Key_End);
    QTest::keyClicks(factor, "1");
    EXPECT_EQ(Find<QLineEdit>("frmAquire", "txtStaInfo(4)")->text(), "0.009871");
}

}  // namespace
}  // namespace tavo::testing
