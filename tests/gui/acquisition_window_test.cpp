// Logging in and the acquisition screen as the set-up and the station load leave it.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <array>

#include "gui/GuiHost.h"
#include "gui/StationGrid.h"
#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

class AcquisitionWindow : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        WriteBaseFile("002", {"07", "08", "09"});
        StartWithTemplate();
    }
    QString Text(const char* key) {
        if (auto* line = Find<QLineEdit>("frmAquire", key)) return line->text();
        if (auto* edit = Find<QPlainTextEdit>("frmAquire", key)) return edit->toPlainText();
        return "<no box " + QString(key) + ">";
    }
    QString LabelOf(const char* key) {
        auto* label = Find<QLabel>("frmAquire", QString(key) + ".label");
        return label ? label->text() : "<no label>";
    }
};

TEST_F(AcquisitionWindow, TheLoginIsASmallFixedDialogWithTheConfiguredInitials) {
    QTest::mouseClick(Find<QPushButton>("FrmMain", "Command1(0)"), Qt::LeftButton);
    ScreenView* login = View("frmLogin");
    ASSERT_NE(login, nullptr) << m_boxes.Transcript();
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(View("FrmMain")->isVisible());
    EXPECT_EQ(login->windowTitle(), "Login");
    const Qt::WindowFlags flags = login->windowFlags();
    EXPECT_FALSE(flags &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "kept out of the task bar";
    EXPECT_EQ(login->minimumSize(), login->maximumSize()) << "fixed size";

    auto* initials = Find<QComboBox>("frmLogin", "Combo1");
    ASSERT_NE(initials, nullptr);
    QStringList items;
    for (int i = 0; i < initials->count(); ++i) items << initials->itemText(i);
    EXPECT_EQ(items, QStringList({"TQA", "PMV", "RXB", "WHN", "GKY", "ZL", "FE"}));
    EXPECT_EQ(Find<QLabel>("frmLogin", "Combo1.label")->text(), "&Operator: ");
    EXPECT_EQ(Find<QPushButton>("frmLogin", "cmdOK")->text(), "OK");
    EXPECT_EQ(Find<QPushButton>("frmLogin", "cmdCancel")->text(), "Quit");
    ExpectEveryControlShown("frmLogin");
    KeepPicture("frmLogin", "login");
}

TEST_F(AcquisitionWindow, EnterOnEmptyInitialsAsksAgainWithTheBoxReadyForRetyping) {
    RunSamplesAs("");
    ASSERT_EQ(m_boxes.Seen().size(), 3u) << m_boxes.Transcript();
    EXPECT_EQ(m_boxes.Seen()[2].title, "Login");
    EXPECT_EQ(m_boxes.Seen()[2].text, "Invalid User Name, try again!");
    EXPECT_TRUE(View("frmLogin")->isVisible());
}

// The box completes typed initials from its list; what it shows is what the program takes.
TEST_F(AcquisitionWindow, TheInitialsAsTheBoxCompletedThemAreTheOnesUsed) {
    QTest::mouseClick(Find<QPushButton>("FrmMain", "Command1(0)"), Qt::LeftButton);
    auto* login = Find<QComboBox>("frmLogin", "Combo1");
    ASSERT_TRUE(WaitUntil([&] { return View("frmLogin")->isVisible(); }));
    View("frmLogin")->activateWindow();
    login->lineEdit()->setFocus();  // the box completes only while it has the focus
    ASSERT_TRUE(WaitUntil([&] { return login->lineEdit()->hasFocus(); }));
    QTest::keyClicks(login->lineEdit(), "T");
    EXPECT_EQ(login->currentText(), "TQA");
    QTest::keyClick(login, Qt::Key_Return);  // the focus widget: the screen sees the key first
    ScreenView* aquire = View("frmAquire");
    ASSERT_NE(aquire, nullptr) << m_boxes.Transcript();
    ASSERT_TRUE(WaitUntil([&] { return aquire->isVisible(); })) << m_boxes.Transcript();
    auto* initials = Find<QComboBox>("frmAquire", "cboInitials");
    EXPECT_EQ(initials->currentText(), "TQA");
    EXPECT_EQ(m_session->State().screens.frmAquire.At("cboInitials").text, "TQA");

    aquire->activateWindow();
    initials->lineEdit()->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return initials->lineEdit()->hasFocus(); }));
    initials->lineEdit()->selectAll();
    QTest::keyClicks(initials->lineEdit(), "R");
    EXPECT_EQ(initials->currentText(), "RXB");
    QTest::keyClick(initials, Qt::Key_Return);
    EXPECT_EQ(m_session->State().screens.frmAquire.At("cboInitials").text, "RXB");
}

TEST_F(AcquisitionWindow, ALoginShowsTheStationOnTheAcquisitionScreen) {
    RunSamplesAs("TQA");
    ScreenView* aquire = View("frmAquire");
    ASSERT_NE(aquire, nullptr) << m_boxes.Transcript();
    ASSERT_TRUE(WaitUntil([&] { return aquire->isVisible(); })) << m_boxes.Transcript();
    EXPECT_FALSE(View("frmLogin")->isVisible());
    EXPECT_EQ(aquire->windowTitle(), "Fluoresence Logging Program v0801.00");
    EXPECT_FALSE(aquire->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(aquire->minimumSize(), aquire->maximumSize()) << "fixed size";
    EXPECT_EQ(aquire->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));

    EXPECT_EQ(Find<QGroupBox>("frmAquire", "fraFluorometer")->title(), "Fluorometer KALDER");
    EXPECT_EQ(Find<QGroupBox>("frmAquire", "fraHeader")->title(), "Header Information");
    EXPECT_EQ(Text("txtStaInfo(0)"), "002");
    EXPECT_EQ(LabelOf("txtStaInfo(0)"), "Proc#:");
    EXPECT_EQ(Text("txtStaInfo(2)"), "KALDER");
    EXPECT_EQ(LabelOf("txtStaInfo(12)"), "Ave3-1");
    EXPECT_EQ(Find<QComboBox>("frmAquire", "cboInitials")->currentText(), "TQA");
    EXPECT_EQ(LabelOf("cboInitials"), "Initials  ");
    EXPECT_EQ(Text("Text4(0)"), "1: Load Blank\n2: When stable, press <Spacebar>\n    or Click [Start]");

    auto* reading = Find<QLineEdit>("frmAquire", "txtReading");
    EXPECT_EQ(reading->toolTip(), "Average Fluorometer Reading");
    EXPECT_TRUE(reading->font().bold());
    EXPECT_EQ(reading->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(LabelOf("txtStats(0)"), "Read #: ");
    EXPECT_TRUE(Find<QCheckBox>("frmAquire", "Check1(1)")->isChecked());
    EXPECT_EQ(Text("txtBlank(10)"), "0.0000");
    EXPECT_EQ(LabelOf("txtBlank(10)"), "AutoCrit: ");

    auto* action = Find<QPushButton>("frmAquire", "Command1");
    EXPECT_EQ(action->text(), "&Start");
    EXPECT_EQ(action->toolTip(), "Press Start to begin or key-enter data then press F6");
    for (const char* button : {"cmdQuit", "cmdPause", "cmdBack", "cmdSkip"})
        EXPECT_TRUE(Find<QPushButton>("frmAquire", button)->isVisible()) << button;
    const std::array<const char*, 4> options = {"Begin Blank", "Standard", "Copros", "Samples"};
    for (int i = 0; i < 4; ++i) {
        auto* option = Find<QRadioButton>("frmAquire", QString("Option1(%1)").arg(i));
        EXPECT_EQ(option->text(), options[i]);
        EXPECT_EQ(option->isChecked(), i == 0);
        EXPECT_EQ(option->mapTo(aquire, QPoint()).y(),
                  Find<QRadioButton>("frmAquire", "Option1(0)")->mapTo(aquire, QPoint()).y());
    }
    auto* tabs = Find<QTabWidget>("frmAquire", "SSTab1");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Blnks/Stnds");
    EXPECT_EQ(LabelOf("txtBlank(7)"), "Copro 3-1 End");
    ExpectEveryControlShown("frmAquire");
    // The other two pages show their boxes too.
    for (int page : {0, 1}) {
        tabs->setCurrentIndex(page);
        ExpectEveryControlShown("frmAquire");
    }
}

TEST_F(AcquisitionWindow, TheStatusBarNamesTheFunctionKeys) {
    RunSamplesAs("TQA");
    ASSERT_TRUE(WaitUntil([&] { return View("frmAquire") && View("frmAquire")->isVisible(); }));
    const std::array<std::array<const char*, 2>, 9> panels = {{
        {"F2: Quit ", "Quit"},
        {"F3: Ra>Rb OK ", "Allows Ra values greater than Rb to be recorded"},
        {"F4: Restage ", "Resets the current read status to any other step"},
        {"F5: RawRead ", "Replace last recorded value with current single-point reading"},
        {"F6: Recalc ", "Recalculate all Chl, Phaeo, & Acid Ratio values"},
        {"F7: CurrentAve ", "Replace last recorded value with current average reading"},
        {"F8: Restart ", "Resets the program back to startup status"},
        {"F9: Rem ", "Add a filtration or analysis comment or remark"},
        {"F10: Reset", "Reset; stops logging"},
    }};
    auto* bar = View("frmAquire")->findChild<QStatusBar*>();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 9; ++i) {
        auto* panel = Find<QLabel>("frmAquire", QString("StatusBar1(%1)").arg(i));
        ASSERT_NE(panel, nullptr) << i;
        EXPECT_EQ(panel->text(), panels[i][0]);
        EXPECT_EQ(panel->toolTip(), panels[i][1]);
        EXPECT_TRUE(bar->isAncestorOf(panel));
    }
}

TEST_F(AcquisitionWindow, TheGridShowsTheStationTable) {
    RunSamplesAs("TQA");
    ASSERT_TRUE(WaitUntil([&] { return View("frmAquire") && View("frmAquire")->isVisible(); }));
    auto* grid = Find<StationGrid>("frmAquire", "datalog");
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->rowCount(), 100);
    EXPECT_EQ(model->columnCount(), 14);
    EXPECT_EQ(grid->toolTip(), "Data display");
    const std::array<const char*, 14> titles = {"V#",    "S#", "Dpt",  "Rb",  "Ra",  "Chla",    "Phaeo",
                                                "AcidR", "QC", "FilV", "ExV", "FlV", "FiltCom", "ReadCom"};
    for (int column = 0; column < 14; ++column) {
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), titles[column]);
        EXPECT_TRUE(model->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    }
    // Widths from twips at 15 to the pixel.
    EXPECT_EQ(grid->columnWidth(0), 27);
    EXPECT_EQ(grid->columnWidth(2), 33);
    EXPECT_EQ(grid->columnWidth(3), 47);
    EXPECT_EQ(grid->columnWidth(11), 40);
    // Grid row 0 is table row 1: vial after the last tube, bottle and volumes from the base file.
    EXPECT_EQ(model->index(0, 0).data().toString(), "2");
    EXPECT_EQ(model->index(0, 1).data().toString(), "07");
    EXPECT_EQ(model->index(2, 9).data().toString(), "138");
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_FALSE(model->index(0, 3).data(Qt::BackgroundRole).isValid()) << "Rb keeps the default background";
    EXPECT_FALSE(model->index(0, 4).data(Qt::BackgroundRole).isValid()) << "Ra keeps the default background";
    EXPECT_EQ(model->index(99, 13).data(Qt::BackgroundRole).value<QColor>(), QColor(0xE0, 0xE0, 0xE0));
    const StationTable& table = State().station.table;
    EXPECT_EQ(grid->currentIndex().row(), table.currentRow - 1);
    EXPECT_EQ(grid->currentIndex().column(), table.currentColumn);
}

TEST_F(AcquisitionWindow, ClickingACellMakesItTheCurrentCell) {
    RunSamplesAs("TQA");
    ASSERT_TRUE(WaitUntil([&] { return View("frmAquire") && View("frmAquire")->isVisible(); }));
    auto* grid = Find<StationGrid>("frmAquire", "datalog");
    const QRect cell = grid->visualRect(grid->model()->index(1, 4));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(State().station.table.currentRow, 2);
    EXPECT_EQ(State().station.table.currentColumn, 4);
    EXPECT_EQ(State().screens.frmAquire.focus, "datalog");
}

}  // namespace
}  // namespace tavo::testing
