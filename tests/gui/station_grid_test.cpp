// The sample being read stays in view and framed in the station table, through a whole
// 100-sample station.

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "gui/GuiHost.h"
#include "gui/StationGrid.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "station/StationTableOperations.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

class CurrentSampleRow : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        std::vector<std::string> bottles;
        for (int i = 1; i <= 100; ++i) bottles.push_back(std::to_string(i));
        WriteBaseFile("002", bottles);
        StartWithTemplate();
        RunSamplesAs("TQA");
        ASSERT_TRUE(WaitUntil([&] { return View("frmAquire") && View("frmAquire")->isVisible(); }))
            << m_boxes.Transcript();
        m_grid = Find<StationGrid>("frmAquire", "datalog");
        ASSERT_NE(m_grid, nullptr);
        ASSERT_EQ(State().station.SampleCount, 100);
    }

    // What a save does to the table: the average into the cell of CurrentRow, and after Ra the
    // next sample.
    void Save(int column) {
        m_session->Host().Dispatch([&] {
            StationState& station = State().station;
            WriteCell(State(), station.CurrentRow, column, "1.2340");
            if (column == kColRa && station.CurrentRow < station.SampleCount) ++station.CurrentRow;
        });
    }

    QRect RowRect(int row) const {
        QAbstractItemModel* model = m_grid->model();
        return m_grid->visualRect(model->index(row - 1, 0))
            .united(m_grid->visualRect(model->index(row - 1, kTableColumns - 1)));
    }
    bool Framed(const QImage& picture, const QRect& row) const {
        const int x = m_grid->columnViewportPosition(kColFiltCom) + m_grid->columnWidth(kColFiltCom) / 2;
        for (int y = row.top(); y <= row.top() + 2; ++y)
            if (picture.pixelColor(x, y) == StationGrid::MarkColour()) return true;
        return false;
    }

    // The row is wholly in view, framed, and its empty cells (the current cell aside) keep the
    // table's colours: grey, Rb and Ra the grid's own background.
    void ExpectShownAndMarked(int row, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(m_grid->MarkedRow(), row);
        const QRect rect = RowRect(row);
        ASSERT_TRUE(m_grid->viewport()->rect().contains(rect)) << "row " << row << " out of view";
        const QImage picture = m_grid->viewport()->grab().toImage();
        EXPECT_TRUE(Framed(picture, rect)) << "row " << row;
        const StationTable& table = State().station.table;
        for (int column = 0; column < kTableColumns; ++column) {
            if (!table.Cell(row, column).empty() ||
                (table.currentRow == row && table.currentColumn == column))
                continue;
            const std::optional<Rgb> shade = GridCellBackground(row, column);
            const QColor expected = shade ? QColor(shade->red, shade->green, shade->blue)
                                          : m_grid->palette().color(QPalette::Base);
            const QPoint inside(m_grid->columnViewportPosition(column) + m_grid->columnWidth(column) / 2,
                                rect.center().y());
            EXPECT_EQ(picture.pixelColor(inside), expected) << "row " << row << " column " << column;
        }
        // Another row in view carries no frame.
        const int other = row > 3 ? row - 3 : row + 3;
        if (m_grid->viewport()->rect().contains(RowRect(other))) {
            EXPECT_FALSE(Framed(picture, RowRect(other))) << "row " << other;
        }
    }

    StationGrid* m_grid = nullptr;
};

TEST_F(CurrentSampleRow, TheFirstSampleShowsAtLoadThoughTheLastRowWasWrittenLast) {
    EXPECT_EQ(State().station.table.currentRow, 100) << "the load leaves the current cell on the last row";
    ExpectShownAndMarked(1, "after the load");
}

TEST_F(CurrentSampleRow, EverySaveBringsTheSampleBeingReadIntoView) {
    m_grid->scrollToBottom();  // the analyst looked at the end of the station
    for (int row = 1; row <= 100; ++row) {
        Save(kColRb);
        ExpectShownAndMarked(row, "Rb saved");
        Save(kColRa);
        ExpectShownAndMarked(row < 100 ? row + 1 : 100, "Ra saved");
        if (::testing::Test::HasFailure()) return;  // one sample's failure tells it all
    }
}

TEST_F(CurrentSampleRow, ANewStepBringsItBackAfterTheAnalystScrolledAway) {
    m_grid->scrollToBottom();
    ASSERT_FALSE(m_grid->viewport()->rect().contains(RowRect(1)));
    m_session->Host().Dispatch([&] { RunStep(State()) = "Reading Station Sample"; });
    ExpectShownAndMarked(1, "new step");
}

}  // namespace
}  // namespace tavo::testing
