#include "gui/AquireView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <array>

#include "gui/StationGrid.h"

namespace tavo {
namespace {

constexpr int kLeftWidth = 430;
constexpr int kChartHeight = 150;
constexpr int kGridHeight = 380;

}  // namespace

AquireView::AquireView(GuiHost& host, Program& program, Screen& screen)
    : ScreenView(host, program, screen, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

void AquireView::Arrange(QWidget* body) {
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(4, 4, 4, 4);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    if (QWidget* panel = FluorometerPanel()) left->addWidget(panel);
    left->addLayout(ActionButtons());
    left->addLayout(ModeOptions());
    if (QWidget* tabs = TabBox()) left->addWidget(tabs);
    left->addStretch(1);
    if (QWidget* header = HeaderFrame()) right->addWidget(header);
    if (QWidget* grid = TableGrid()) right->addWidget(grid, 1);
    // Controls added to the screen later still show, below the station table.
    auto* rest = new QGridLayout;
    right->addLayout(rest);
    ArrangeRest(rest, 0, "");
}

void AquireView::PutBox(QGridLayout* grid, int row, int column, const char* name, int index) {
    QLabel* label = TakeLabel(name, index);
    QWidget* box = Take(name, index);
    if (!box) return;
    if (label) grid->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(box, row, column + 1);
}

void AquireView::ArrangeRest(QGridLayout* grid, int row, const std::string& parentKey) {
    ArrangeInto(grid, row, parentKey, Style());
}

QWidget* AquireView::FluorometerPanel() {
    QWidget* panel = Take("fraFluorometer");
    if (!panel) return nullptr;
    panel->setFixedWidth(kLeftWidth);
    auto* grid = new QGridLayout(panel);
    grid->setVerticalSpacing(4);
    if (QWidget* reading = Take("txtReading")) {
        if (auto* line = qobject_cast<QLineEdit*>(reading)) line->setAlignment(Qt::AlignCenter);
        grid->addWidget(reading, 0, 0, 1, 6);
    }
    PutBox(grid, 1, 0, "txtStats", 0);  // Read #
    PutBox(grid, 1, 2, "txtStats", 2);  // StdDev
    PutBox(grid, 1, 4, "txtStats", 1);  // RawRead
    if (QWidget* autoread = Take("Check1", 1)) grid->addWidget(autoread, 2, 0, 1, 2);
    PutBox(grid, 2, 2, "txtBlank", 10);
    if (QWidget* canvas = Take("pctCanvas")) {
        canvas->setFixedHeight(kChartHeight);
        grid->addWidget(canvas, 3, 0, 1, 6);
    }
    if (QWidget* instructions = Take("Text4", 0)) {
        // Four lines of instructions without a scroll bar.
        int margins = 10;
        if (auto* edit = qobject_cast<QPlainTextEdit*>(instructions))
            margins = 2 * (static_cast<int>(edit->document()->documentMargin()) + edit->frameWidth()) + 4;
        instructions->setFixedHeight(instructions->fontMetrics().lineSpacing() * 4 + margins);
        grid->addWidget(instructions, 4, 0, 1, 6);
    }
    ArrangeRest(grid, 5, "fraFluorometer");
    return panel;
}

QLayout* AquireView::ActionButtons() {
    auto* grid = new QGridLayout;
    if (QWidget* action = Take("Command1")) {
        action->setMinimumHeight(action->sizeHint().height() * 3 / 2);
        grid->addWidget(action, 0, 0, 1, 2);
    }
    if (QWidget* quit = Take("cmdQuit")) grid->addWidget(quit, 0, 2);
    const std::array<const char*, 3> below = {"cmdPause", "cmdBack", "cmdSkip"};
    for (int i = 0; i < 3; ++i)
        if (QWidget* button = Take(below[i])) grid->addWidget(button, 1, i);
    return grid;
}

QLayout* AquireView::ModeOptions() {
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 4; ++i)
        if (QWidget* option = Take("Option1", i)) row->addWidget(option);
    return row;
}

QWidget* AquireView::TabBox() {
    auto* tabs = qobject_cast<QTabWidget*>(Take("SSTab1", 0));
    if (!tabs) return nullptr;
    tabs->setFixedWidth(kLeftWidth);
    for (int page = 0; page < 3; ++page) Take("SSTab1", page);
    if (QWidget* raw = WidgetOf("SSTab1", 0)) {
        auto* grid = new QGridLayout(raw);
        for (int i = 0; i < 10; ++i)
            if (QWidget* read = Take("txtRead", i)) grid->addWidget(read, i / 5, i % 5);
        if (QWidget* output = Take("Text1")) grid->addWidget(output, 2, 0, 1, 5);
        ArrangeRest(grid, 3, "SSTab1(0)");
        grid->setRowStretch(grid->rowCount(), 1);
    }
    if (QWidget* means = WidgetOf("SSTab1", 1)) {
        auto* grid = new QGridLayout(means);
        for (int k = 1; k <= 20; ++k)
            if (QWidget* mean = Take("txtMean", k)) grid->addWidget(mean, (k - 1) / 5, (k - 1) % 5);
        ArrangeRest(grid, 4, "SSTab1(1)");
        grid->setRowStretch(grid->rowCount(), 1);
    }
    if (QWidget* blanks = WidgetOf("SSTab1", 2)) {
        auto* grid = new QGridLayout(blanks);
        for (int i = 0; i < 10; ++i) PutBox(grid, i / 2, (i % 2) * 2, "txtBlank", i);  // begin | end
        ArrangeRest(grid, 5, "SSTab1(2)");
        grid->setRowStretch(grid->rowCount(), 1);
    }
    return tabs;
}

QWidget* AquireView::HeaderFrame() {
    QWidget* frame = Take("fraHeader");
    if (!frame) return nullptr;
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(3);
    // Three fields a row, in their order, the operator's initials after the filtration time.
    std::array<std::pair<const char*, int>, 15> fields{};
    int n = 0;
    for (int i = 0; i <= 10; ++i) fields[n++] = {"txtStaInfo", i};
    fields[n++] = {"cboInitials", -1};
    for (int i = 11; i <= 13; ++i) fields[n++] = {"txtStaInfo", i};
    for (int i = 0; i < n; ++i) PutBox(grid, i / 3, (i % 3) * 2, fields[i].first, fields[i].second);
    ArrangeRest(grid, 5, "fraHeader");
    return frame;
}

QWidget* AquireView::TableGrid() {
    auto* grid = dynamic_cast<tavo::StationGrid*>(Take("datalog"));
    if (!grid) return nullptr;
    const int width = grid->horizontalHeader()->length() + grid->verticalScrollBar()->sizeHint().width() +
                      2 * grid->frameWidth();
    grid->setMinimumSize(width, kGridHeight);
    return grid;
}

}  // namespace tavo
