#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>

#include <array>
#include <functional>
#include <string>

#include "model/StationTable.h"

namespace tavo {

struct Program;

// The station table as the grid `datalog` shows it: table row 0 (the column titles) is the
// header, table rows 1..100 are the grid's rows 0..99.
class StationTableModel : public QAbstractTableModel {
public:
    explicit StationTableModel(const StationTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Tells the view about the cells that changed since the last call.
    void Refresh();
    // The titles' type; bold where the table says so.
    void SetTitleFont(const QFont& font) { m_titleFont = font; }

private:
    const StationTable& m_table;
    QFont m_titleFont;
    std::array<std::array<std::string, kTableColumns>, kTableRows> m_shown;
};

// The grid also frames the row of the sample being read (CurrentRow), over the cells' own colours,
// and scrolls it into view whenever the program moves on: at a load, a save, a new step.
class StationGrid : public QTableView {
public:
    explicit StationGrid(const Program& program, QWidget* parent = nullptr);

    // Shows the table's texts, its current cell and the row being read.
    void Refresh();
    int MarkedRow() const { return m_markedRow; }  // table row, -1 when none
    static QColor MarkColour();

    // The analyst made a cell current (mouse or arrow keys), clicked or double-clicked it.
    std::function<void(int row, int column)> onCurrent;
    std::function<void(int row, int column)> onClick;
    std::function<void(int row, int column)> onDoubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowCurrentCell();
    void ScrollToMarkedRow();
    std::string Step() const;

    const Program& m_program;
    const StationTable& m_table;
    StationTableModel m_model;
    int m_shownRow = -1;
    int m_shownColumn = -1;
    int m_markedRow = -1;
    std::string m_markedStep;
    bool m_syncing = false;
};

}  // namespace tavo
