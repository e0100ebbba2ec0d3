// The calibration window as the analyst uses it after a CAL run: the sheet typed in over the run's
// readings, computed, accepted into tavo.cfg and the station's header boxes, or closed with
// tavo.cfg left as it was.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "../calibration/calibration_fixture.h"
#include "config/ConfigurationFile.h"
#include "gui/CalibrationWindow.h"
#include "model/AquireScreen.h"
#include "station/StationFiles.h"
#include "../support/FakeHost.h"

namespace tavo::test {
namespace {

// Relative to the temporary home. The constructor puts the run's station file here, and the window
// shows its readings only if it reaches the same folder through DataPath.
const std::string kChl = "drives/q/quarn/2007/0707/chl/";

// Googletest builds a new fixture for each test, so both tests start from the default
// configuration and a home without a saved sheet.
class CalibrationWindowTest : public ::testing::Test {
protected:
    CalibrationWindowTest() {
        // Comes first because DataPath below is read out of the configuration this fills.
        CreateDefaultConfiguration(program);
        program.shared.CruiseCode = "0707SL";
        program.shared.DataPath = WithBackslash(ConfigValue(program.configuration, 3, 30));
        home.Write(kChl + "chl990", StationFile("CAL 0701", "0.0210", "0.0202", FixtureRun().rows, "990"));
        // Taken after the set-up and before a window exists, so a later difference in tavo.cfg is
        // the window's doing.
        cfgBefore = home.Read("tavo.cfg");
        // The header boxes of a station on screen.
        for (int box : {3, 4}) program.screens.frmAquire.Add(ControlKind::TextBox, "txtStaInfo", box, "0");
    }
    template <class Widget>
    Widget* Find(QWidget& window, const char* name) {
        // The search goes through nested children and matches both object name and widget class,
        // so renaming a widget in the window breaks these tests.
        auto* found = window.findChild<Widget*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Types the fixture's sheet into the window.
    void TypeSheet(QWidget& window) {
        for (const std::string& line : FixtureSheetLines()) {
            const std::size_t equals = line.find(" = ");
            // Comment lines have no box, and lines that start with a digit are the readings, which
            // are filled in through the table below. A line such as "a664 = 0.702" has its " = "
            // at 4: the name is the first 4 characters, the text starts at 7.
            if (line[0] == '#' || std::isdigit(static_cast<unsigned char>(line[0]))) continue;
            Find<QLineEdit>(window, line.substr(0, equals).c_str())->setText(QString::fromStdString(line.substr(equals + 3)));
        }
        auto* rows = Find<QTableWidget>(window, "rows");
        // The run must give 11 rows, six standards and five blanks, before items 0 to 10 are
        // touched. A failure here leaves this helper only; the calling test goes on.
        ASSERT_EQ(11, rows->rowCount());
        const char* concentrations[] = {"dilution = 4000", "dilution = 1600", "dilution = 800", "dilution = 400",
                                        "dilution = 200",  "dilution = 100",  "blank", "blank", "blank", "blank",
                                        "blank"};
        // Column 3 takes the concentration as text. Column 4 takes the reason for leaving a
        // reading out, here for row 5, the least diluted standard.
        for (int i = 0; i < 11; ++i) rows->item(i, 3)->setText(concentrations[i]);
        rows->item(5, 4)->setText("above the linear range");
    }

    // Declared before the program, which is built from the host and the home's files; members are
    // made in this order and destroyed in reverse.
    TempHome home;
    FakeHost host;
    Program program{host, home.Files()};
    std::string cfgBefore;
};

TEST_F(CalibrationWindowTest, TypedComputedAndAcceptedTheConfigurationAndTheHeaderBoxesTakeFAndTau) {
    CalibrationWindow window(program, "990");
    // The window lives on the stack, so Qt must not delete it when it closes.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    TypeSheet(window);
    QPushButton* accept = Find<QPushButton>(window, "accept");
    EXPECT_FALSE(accept->isEnabled()) << "nothing computed yet";
    Find<QPushButton>(window, "compute")->click();
    EXPECT_TRUE(window.ResultText().contains("tavo.cfg F = 0.00047977")) << window.ResultText().toStdString();
    EXPECT_TRUE(window.ResultText().contains("verdict: acceptable"));
    EXPECT_EQ(cfgBefore, home.Read("tavo.cfg")) << "computed, not accepted";
    // The sheet the window saved is the one the command line reads.
    const SheetParse saved = ParseCalibrationSheet(FixtureSheetLines());
    // The expected lines are written anew from the parsed fixture, so comments or spacing in the
    // fixture text do not matter. The file is named by cruise code and run number.
    EXPECT_EQ(CalibrationSheetLines(*saved.sheet, "990"), *home.Files().ReadLines("c:\\tavo\\calibrations\\0707SL_990.cal"));
    ASSERT_TRUE(accept->isEnabled());
    accept->click();
    EXPECT_TRUE(window.ResultText().contains("Accepted: tavo.cfg F = 0.00047977, tau = 1.9866"))
        << window.ResultText().toStdString();
    // The new factor must be in the loaded configuration as well as in entry 07 of the file,
    // checked next.
    EXPECT_EQ("0.00047977", ConfigValue(program.configuration, 7, 30));
    EXPECT_NE(std::string::npos, home.Read("tavo.cfg").find("0.00047977                         07 - Machine Factor"));
    // Accepting keeps the former configuration under the run's number, byte for byte.
    EXPECT_EQ(cfgBefore, home.Read("tavo.990"));
    // Both boxes held "0" from the constructor, so these texts can only come from accepting.
    EXPECT_EQ("0.00047977", program.screens.frmAquire.At("txtStaInfo", 3).text);
    EXPECT_EQ("1.9866", program.screens.frmAquire.At("txtStaInfo", 4).text);
}

TEST_F(CalibrationWindowTest, ABadSheetIsSaidAndClosingLeavesTavoCfgAsItWas) {
    {
        // The block destroys this window before the next one opens, so the second cannot borrow
        // its widgets' contents.
        CalibrationWindow window(program, "990");
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        TypeSheet(window);
        Find<QLineEdit>(window, "a664")->setText("0,702");
        Find<QPushButton>(window, "compute")->click();
        EXPECT_TRUE(window.ResultText().startsWith(
            "The sheet is not saved: line 2 of the sheet: \"0,702\" has a decimal comma"))
            << window.ResultText().toStdString();
        // The refused sheet leaves no file at all, not even a partial one.
        EXPECT_FALSE(home.Exists("calibrations/0707SL_990.cal"));
        Find<QLineEdit>(window, "a664")->setText("0.702");
        Find<QPushButton>(window, "compute")->click();
        // By now a good sheet has been computed and saved but not accepted, so closing must leave
        // neither a changed tavo.cfg nor a kept copy of it.
        window.close();
    }
    EXPECT_EQ(cfgBefore, home.Read("tavo.cfg"));
    EXPECT_FALSE(home.Exists("tavo.990"));
    // Opened again, it shows the sheet saved before.
    CalibrationWindow again(program, "990");
    again.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ("0.702", Find<QLineEdit>(again, "a664")->text().toStdString());
    // Row 4 comes back as the text typed, "dilution = 200", not as a concentration worked out from
    // it.
    EXPECT_EQ("dilution = 200", Find<QTableWidget>(again, "rows")->item(4, 3)->text().toStdString());
}

}  // namespace
}  // namespace tavo::test
