#include "model/ModelStamp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/AquireScreen.h"
#include "model/Program.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

class ModelStampTest : public ::testing::Test {
protected:
    ModelStampTest() {
        BuildAquireScreen(m_program.screens.frmAquire);
        m_program.station.SampleCount = 12;
    }

    test::FakeHost m_host;
    Program m_program{m_host, TextFiles(PathMapper("/nonexistent", "/nonexistent/drives"))};
};

TEST_F(ModelStampTest, EveryChangeTheWindowsOrAPassCouldActOnChangesIt) {
    const struct {
        const char* what;
        bool shown;  // the windows show it
        std::function<void(Program&)> change;
    } cases[] = {
        {"the step", true, [](Program& p) { RunStep(p) = "Save Rb"; }},
        {"a box's text", true, [](Program& p) { p.screens.frmAquire.At("txtStats", 2).text = "0.0012"; }},
        {"a check box", true, [](Program& p) { AutoreadBox(p).checked = !AutoreadBox(p).checked; }},
        {"a tool tip", true, [](Program& p) { Command1(p).toolTip = "Wait for minimum number of reads"; }},
        {"a control enabled", true, [](Program& p) { Command1(p).enabled = false; }},
        {"a colour", true,
         [](Program& p) {
             p.screens.frmAquire.At("txtReading").foreground = Rgb{0, 0, 0};
         }},
        {"a window shown", true, [](Program& p) { p.screens.frmWhatsNext.visible = true; }},
        {"the focus", true, [](Program& p) { p.screens.frmAquire.focus = "datalog"; }},
        {"a control added", true, [](Program& p) { p.screens.frmRemarks.Add(ControlKind::Label, "Label1"); }},
        {"a cell", true, [](Program& p) { p.station.table.SetCell(7, kColRb, "1.2340"); }},
        {"a cell emptied and its neighbour written", true,
         [](Program& p) {
             p.station.table.SetCell(1, kColRb, "");
             p.station.table.SetCell(1, kColRa, "1.2340");
         }},
        {"the current cell", true, [](Program& p) { p.station.table.SetCurrentCell(3, 4); }},
        {"a record field", false, [](Program& p) { p.station.records.SetField(9, 7, "1.2340"); }},
        {"CurrentRow", true, [](Program& p) { p.station.CurrentRow = 2; }},
        {"the read count", false, [](Program& p) { p.reader.ReadCount = 5; }},
        {"a ring slot", false, [](Program& p) { p.reader.ReadingRing[3] = 0.5f; }},
        {"the loop", false, [](Program& p) { p.reader.loopRunning = true; }},
        {"the mode", false, [](Program& p) { p.run.RunMode = "SAMPLE"; }},
        {"waiting for Ra", false, [](Program& p) { p.run.AwaitingRa = true; }},
        {"paused", false, [](Program& p) { p.run.paused = true; }},
        {"a chart bar", true,
         [](Program& p) {
             p.chart.values[5] = 0.25f;  // as the chart adds a bar
             p.chart.changes.Bump();
         }},
        {"an option selected", true,
         [](Program& p) { SelectOption(p.screens.frmAquire, p.screens.frmAquire.At("Option1", 1)); }},
        {"a question asked", false,
         [](Program& p) { Ask(p, "Sure? Y/N", "Sure", Buttons::YesNo, Icon::None); }},
        {"the end", false, [](Program& p) { p.ended = true; }},
    };
    for (const auto& c : cases) {
        Program program{m_host, TextFiles(PathMapper("/nonexistent", "/nonexistent/drives"))};
        BuildAquireScreen(program.screens.frmAquire);
        program.station.table.SetCell(1, kColRb, "1.2340");
        const ModelStamp before = StampOf(program);
        EXPECT_EQ(StampOf(program), before) << "taken twice";
        c.change(program);
        const ModelStamp after = StampOf(program);
        EXPECT_NE(after.whole, before.whole) << c.what;
        EXPECT_EQ(after.shown != before.shown, c.shown) << c.what;
    }
}

// A tick of the log timer sets the time of its line and nothing else: neither the windows nor a
// pass have anything to do after it.
TEST_F(ModelStampTest, TheLogLinesTimeChangesNeither) {
    const ModelStamp before = StampOf(m_program);
    m_program.run.LogStamp = "7/10/2007,8:00:01 AM";
    m_program.run.lastLogMs += 1000;
    EXPECT_EQ(StampOf(m_program), before);
}

TEST_F(ModelStampTest, WritingWhatIsThereAlreadyKeepsIt) {
    const ModelStamp before = StampOf(m_program);
    RunStep(m_program) = std::string(RunStep(m_program));
    m_program.screens.frmAquire.At("txtStats", 0).text = m_program.screens.frmAquire.At("txtStats", 0).text;
    m_program.station.table.SetCell(1, kColVial, m_program.station.table.Cell(1, kColVial));
    EXPECT_EQ(StampOf(m_program), before);
}

// The stamps keep each part's stamp until an accessor hands the part out for writing again. A
// handler may hold a control across a stamp taken while it runs (a repaint during the pause
// after a saved reading): that stamp keeps nothing, so its write is seen all the same.
TEST_F(ModelStampTest, AWriteThroughAControlHeldAcrossAStampInAHandlerIsSeen) {
    const ModelStamp before = StampOf(m_program);
    ++m_program.eventDepth;
    Control& box = m_program.screens.frmAquire.At("txtReading");
    EXPECT_EQ(StampOf(m_program), before) << "accessed, not written";
    box.text = "0.912";
    --m_program.eventDepth;
    const ModelStamp after = StampOf(m_program);
    EXPECT_NE(after.shown, before.shown);
    EXPECT_EQ(StampOf(m_program), after) << "kept";
    m_program.screens.frmAquire.At("txtReading").text = "0.913";
    EXPECT_NE(StampOf(m_program).shown, after.shown) << "written again";
}

TEST_F(ModelStampTest, ACopiedScreenOrControlBringsItsOwnStamp) {
    const ModelStamp before = StampOf(m_program);
    Control copy = std::as_const(m_program.screens.frmAquire).At("txtReading");
    copy.text = "0.5";
    copy.name = "txtCopy";
    m_program.screens.frmAquire.Add(copy);
    EXPECT_NE(StampOf(m_program).shown, before.shown);
    Program other{m_host, TextFiles(PathMapper("/nonexistent", "/nonexistent/drives"))};
    other.station.SampleCount = 12;
    EXPECT_NE(StampOf(other), StampOf(m_program));
    other.screens.frmAquire = m_program.screens.frmAquire;
    EXPECT_EQ(StampOf(other), StampOf(m_program));
}

}  // namespace
}  // namespace tavo
