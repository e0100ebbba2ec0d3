#include "gui/StationGrid.h"

#include <QFont>
#include <QHeaderView>
#include <QPainter>
#include <algorithm>
#include <cctype>

#include "gui/QtText.h"
#include "model/Program.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
constexpr int kMarkPen = 2;         // pixels

bool LooksNumeric(const std::string& text) {
    return !text.empty() &&
           (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.');
}

}  // namespace

StationTableModel::StationTableModel(const StationTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_shown(table.cells) {}

int StationTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kTableRows - 1;
}

int StationTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kTableColumns;
}

QVariant StationTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const std::string& text = m_table.Cell(index.row() + 1, index.column());
    switch (role) {
        case Qt::DisplayRole:
            return ToQt(text);
        case Qt::BackgroundRole: {
            const std::optional<Rgb> shade = GridCellBackground(index.row() + 1, index.column());
            return shade ? QVariant(ToQColor(*shade)) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (LooksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft));
        default:
            return {};
    }
}

QVariant StationTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kTableColumns) return {};
    if (role == Qt::DisplayRole) return ToQt(m_table.Cell(0, section));
    if (role == Qt::FontRole) {
        QFont title = m_titleFont;
        title.setBold(GridCellBold(0, section));
        return title;
    }
    return {};
}

void StationTableModel::Refresh() {
    if (m_shown[0] != m_table.cells[0]) {
        m_shown[0] = m_table.cells[0];
        emit headerDataChanged(Qt::Horizontal, 0, kTableColumns - 1);
    }
    for (int row = 1; row < kTableRows; ++row) {
        if (m_shown[row] == m_table.cells[row]) continue;
        m_shown[row] = m_table.cells[row];
        emit dataChanged(index(row - 1, 0), index(row - 1, kTableColumns - 1));
    }
}

StationGrid::StationGrid(const Program& program, QWidget* parent)
    : QTableView(parent), m_program(program), m_table(program.station.table), m_model(m_table, this) {
    setModel(&m_model);
    // The grid's small type, so four decimals fit the narrow columns; a longer text is cut, not elided.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    setFont(small);
    horizontalHeader()->setFont(small);
    m_model.SetTitleFont(small);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);  // typing goes to the screen, which edits the cell
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(kGridFixedColumns > 0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < kTableColumns; ++column)
        if (kGridColumnTwips[column] > 0)
            setColumnWidth(column, (kGridColumnTwips[column] + kTwipsPerPixel / 2) / kTwipsPerPixel);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_syncing || !current.isValid()) return;
        m_shownRow = current.row() + 1;
        m_shownColumn = current.column();
        if (onCurrent) onCurrent(m_shownRow, m_shownColumn);
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && onClick) onClick(index.row() + 1, index.column());
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && onDoubleClick) onDoubleClick(index.row() + 1, index.column());
    });
    Refresh();
}

QColor StationGrid::MarkColour() {
    return QColor(0, 0, 0x80);  // the dark blue of the average reading's text
}

std::string StationGrid::Step() const {
    const Control* action = m_program.screens.frmAquire.Find("Command1");
    return action ? action->text : std::string();
}

void StationGrid::Refresh() {
    m_model.Refresh();
    const bool cellMoved = m_table.currentRow != m_shownRow || m_table.currentColumn != m_shownColumn;
    if (cellMoved) ShowCurrentCell();
    const int row = m_program.station.CurrentRow;
    const int marked = row >= 1 && row < kTableRows ? row : -1;
    std::string step = Step();
    if (!cellMoved && marked == m_markedRow && step == m_markedStep) return;
    if (marked != m_markedRow) viewport()->update();
    m_markedRow = marked;
    m_markedStep = std::move(step);
    ScrollToMarkedRow();
}

// The program's current cell, selected without scrolling to it: the row being read decides what shows.
void StationGrid::ShowCurrentCell() {
    m_shownRow = m_table.currentRow;
    m_shownColumn = m_table.currentColumn;
    m_syncing = true;
    const bool autoScrolling = hasAutoScroll();
    setAutoScroll(false);
    const QModelIndex current = m_model.index(m_shownRow - 1, m_shownColumn);
    if (current.isValid()) {
        setCurrentIndex(current);
    } else {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    }
    setAutoScroll(autoScrolling);
    m_syncing = false;
}

void StationGrid::ScrollToMarkedRow() {
    if (m_markedRow < 1) return;
    const int column = std::max(0, columnAt(0));  // keeps the side-to-side position
    scrollTo(m_model.index(m_markedRow - 1, column), QAbstractItemView::EnsureVisible);
}

void StationGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (m_markedRow < 1) return;
    const QRect row = visualRect(m_model.index(m_markedRow - 1, 0))
                          .united(visualRect(m_model.index(m_markedRow - 1, kTableColumns - 1)));
    if (!row.intersects(viewport()->rect())) return;
    // A frame on the row's edges: the cells keep their colours and texts.
    QPainter painter(viewport());
    painter.setPen(QPen(MarkColour(), kMarkPen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(row.adjusted(kMarkPen / 2, kMarkPen / 2, -kMarkPen / 2, -kMarkPen / 2));
}

}  // namespace tavo
