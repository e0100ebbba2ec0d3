// The main menu as the analyst first sees it: the last station run and the six buttons.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>

#include "gui/GuiHost.h"
#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

using MainMenuWindow = GuiFixture;

TEST_F(MainMenuWindow, StartsWithTheTemplateAfterAskingForTheMissingFile) {
    StartWithTemplate();
    ASSERT_EQ(m_boxes.Seen().size(), 2u) << m_boxes.Transcript();
    const SeenBox& missing = m_boxes.Seen()[0];
    EXPECT_EQ(missing.title, "CFG file missing!");
    EXPECT_EQ(missing.text, "Missing cfg file! Do you want to look for it?");
    EXPECT_EQ(missing.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(missing.icon, QMessageBox::NoIcon);
    EXPECT_EQ(m_boxes.Seen()[1].buttons, QMessageBox::Ok);

    ScreenView* menu = View("FrmMain");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->windowTitle(), "Pelamar Fluorometer Logging Program (TAvo) v2007_0707b");
    ExpectEveryControlShown("FrmMain");
    KeepPicture("FrmMain", "main-menu");
}

TEST_F(MainMenuWindow, ShowsTheLastStationRunInOneRowOfLabelledBoxes) {
    StartWithTemplate();
    struct Box {
        const char* label;
        const char* text;
    };
    const std::array<Box, 5> boxes = {
        {{"Proc #", "1"}, {"Line.Sta ", "93.3 .7"}, {"Operator", ""}, {"Run Time", ""}, {"LastTube", "1"}}};
    int row = -1;
    for (int i = 0; i < 5; ++i) {
        const QString key = QString("Text1(%1)").arg(i);
        auto* box = Find<QLineEdit>("FrmMain", key);
        auto* label = Find<QLabel>("FrmMain", key + ".label");
        ASSERT_NE(box, nullptr) << i;
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->text(), boxes[i].label);
        EXPECT_EQ(box->text(), boxes[i].text);
        EXPECT_TRUE(box->isVisible());
        EXPECT_LT(label->mapTo(View("FrmMain"), QPoint()).y(), box->mapTo(View("FrmMain"), QPoint()).y());
        const int y = box->mapTo(View("FrmMain"), QPoint()).y();
        if (row < 0) row = y;
        EXPECT_EQ(y, row) << "box " << i << " is not in the row";
    }
    EXPECT_EQ(Find<QLineEdit>("FrmMain", "Text1(4)")->toolTip(), "Last sample run");
    EXPECT_GT(Find<QLineEdit>("FrmMain", "Text1(3)")->width(),
              Find<QLineEdit>("FrmMain", "Text1(2)")->width());
}

TEST_F(MainMenuWindow, OffersSixButtonsWithTheirToolTips) {
    StartWithTemplate();
    const std::array<std::array<const char*, 2>, 6> buttons = {{
        {"Run Samples", "Run Fluorometer Data Aquistion Module"},
        {"Edit tavo.cfg", "Edit the tavo.cfg with Notepad or ultraedit"},
        {"View/Edit Chlxxx File", "Edit chl raw data file with Notepad or ultraedit"},
        {"View/Edit Blanks File", "Edit the YYMMblanks data file with Notepad or ultraedit"},
        {"Quit", "Quit the Program"},
        {"Reload tavo.cfg", "Click here if you edited/updated the tavo.cfg"},
    }};
    for (int i = 0; i < 6; ++i) {
        auto* button = Find<QPushButton>("FrmMain", QString("Command1(%1)").arg(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->text(), buttons[i][0]);
        EXPECT_EQ(button->toolTip(), buttons[i][1]);
        EXPECT_TRUE(button->isVisible());
    }
}

TEST_F(MainMenuWindow, QuitAsksFirstAndTheCloseBoxAsksTheSame) {
    StartWithTemplate();
    m_boxes.Answer(QMessageBox::No);
    QTest::mouseClick(Find<QPushButton>("FrmMain", "Command1(4)"), Qt::LeftButton);
    ASSERT_EQ(m_boxes.Seen().size(), 3u) << m_boxes.Transcript();
    const SeenBox& quit = m_boxes.Seen()[2];
    EXPECT_EQ(quit.title, "Exit the Program?");
    EXPECT_EQ(quit.text, "Do you want to Quit? Y/N");
    EXPECT_EQ(quit.icon, QMessageBox::Warning);
    EXPECT_EQ(quit.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_FALSE(State().ended);
    EXPECT_TRUE(View("FrmMain")->isVisible());

    m_boxes.Answer(QMessageBox::Yes);
    View("FrmMain")->close();
    ASSERT_EQ(m_boxes.Seen().size(), 4u) << m_boxes.Transcript();
    EXPECT_EQ(m_boxes.Seen()[3].title, "Exit the Program?");
    EXPECT_TRUE(State().ended);
    EXPECT_TRUE(m_session->Host().QuitRequested());
}

TEST_F(MainMenuWindow, TheLastTubeBoxKeepsTheTubeNumberAsTyped) {
    StartWithTemplate();
    auto* lastTube = Find<QLineEdit>("FrmMain", "Text1(4)");
    lastTube->setFocus();
    QTest::keyClick(lastTube, Qt::Key_Backspace);
    QTest::keyClicks(lastTube, "57");
    EXPECT_EQ(lastTube->text(), "57");
    EXPECT_EQ(State().shared.TubeNum, "57");
    EXPECT_EQ(State().screens.FrmMain.At("Text1", 4).text, "57");
}

}  // namespace
}  // namespace tavo::testing
