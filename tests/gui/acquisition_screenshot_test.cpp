// The acquisition screen in the middle of a run, readings arriving on a serial line and bars on
// the strip chart: grabbed as the picture of the program (TAVO_SCREENSHOT_DIR names the folder
// the picture goes to; docs/acquisition.png is made this way).

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>

#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "support/GuiFixture.h"
#include "support/PseudoTerminal.h"

namespace tavo::testing {
namespace {

class AcquisitionScreenshot : public GuiFixture {
protected:
    std::string Step() { return RunStep(State()); }
    void PressAction() { QTest::mouseClick(Find<QPushButton>("frmAquire", "Command1"), Qt::LeftButton); }

    // Readings as the instrument sends them, a little noise on the level of the step, until the
    // step is done; the analyst presses the action to load and to save what Autoread leaves.
    bool ReadUntil(PseudoTerminal& line, const std::function<double(int reads)>& level,
                   const std::function<bool(const std::string& step)>& done) {
        std::string step;
        int reads = 0;
        for (int i = 0; i < 200; ++i, ++m_sent) {
            if (done(Step())) return true;
            reads = Step() == step ? reads + 1 : 0;
            step = Step();
            if (StartsWith(step, "Load") || StartsWith(step, "Acidify") ||
                (StartsWith(step, "Save") && reads > 15))
                PressAction();
            const double value = level(reads);
            const double noise = 0.002 * std::sin(m_sent * 1.7) * value;
            line.Write("RAW) =  " + std::to_string(value + noise).substr(0, 6) + "\r\n");
            QTest::qWait(15);
        }
        return done(Step());
    }

    int m_sent = 0;
};

TEST_F(AcquisitionScreenshot, GrabsTheScreenWithBarsOnTheChart) {
    PseudoTerminal line;
    ASSERT_TRUE(line.IsOpen());
    WriteBaseFile("002", {"07", "08", "09", "10", "11", "12"});
    StartWithTemplate(line.Device());
    RunSamplesAs("TQA");
    ScreenView* aquire = View("frmAquire");
    ASSERT_TRUE(WaitUntil([&] { return aquire && aquire->isVisible(); })) << m_boxes.Transcript();

    // The blank and the two copro standards.
    PressAction();
    const auto standards = [&](int) {
        return Contains(Step(), "Blank") ? 0.0062 : Contains(Step(), "3-1") ? 1.54 : 0.62;
    };
    ASSERT_TRUE(ReadUntil(
        line, standards, [](const std::string& s) { return Contains(s, "Sample") && StartsWith(s, "Load"); }))
        << Step() << "\n"
        << m_boxes.Transcript();
    // Two samples before and after the acid, the third one rising towards its level.
    const auto sample = [&](int reads) {
        const double level = State().station.CurrentRow == 1 ? 1.0 : 0.74;  // the deeper sample holds less
        if (StartsWith(Step(), "Reading Ra") || StartsWith(Step(), "Save Ra") ||
            StartsWith(Step(), "Acidified"))
            return level * (2.6 + 2.4 * std::exp(-reads / 2.0));
        return level * (5.2 - 2.0 * std::exp(-reads / 4.0));
    };
    for (int row = 1; row <= 2; ++row)
        ASSERT_TRUE(ReadUntil(line, sample,
                              [&](const std::string& s) {
                                  return s == "Load Next Sample" && State().station.CurrentRow == row + 1;
                              }))
            << Step() << "\n"
            << m_boxes.Transcript();
    ASSERT_TRUE(ReadUntil(
        line, [](int reads) { return 4.1 - 2.2 * std::exp(-reads / 5.0); },
        [&](const std::string&) { return State().reader.ReadCount >= 12; }));
    QTest::qWait(50);
    ExpectEveryControlShown("frmAquire");  // readings, averages and captions of a run fit their boxes

    const QImage picture = aquire->grab().toImage();
    QWidget* canvas = Find<QWidget>("frmAquire", "pctCanvas");
    const QRect chart(canvas->mapTo(aquire, QPoint()), canvas->size());
    int green = 0;
    for (int x = chart.left(); x < chart.right(); ++x)
        for (int y = chart.top(); y < chart.bottom(); ++y)
            green += picture.pixelColor(x, y) == QColor(0, 255, 0);
    EXPECT_GT(green, 100) << "the bars in the reading colour";
    KeepPicture("frmAquire", "acquisition");
}

}  // namespace
}  // namespace tavo::testing
