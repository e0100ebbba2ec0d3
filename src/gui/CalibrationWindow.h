#pragma once

#include <QWidget>

#include <string>

#include "calibration/CalibrationRun.h"
#include "common/Paths.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tavo {

struct Program;

// The calibration window of one saved CAL run: the sheet (the primary standard and each row's
// concentration, dilution or blank, and exclusions) over the run's readings, saved to and read
// from the sheet file; "Compute" writes the report and the record and shows F, tau, r and the
// verdict; "Accept" writes configuration lines 7 and 8 and shows them in the header boxes of the
// station on screen. Closing it declines: tavo.cfg stays as it was.
class CalibrationWindow : public QWidget {
public:
    CalibrationWindow(Program& program, const std::string& procNumber, QWidget* parent = nullptr);

    // The sheet's lines as the window's fields make them.
    std::vector<std::string> SheetLines() const;
    QString ResultText() const;

private:
    void Load();
    bool SaveSheet();
    void Compute(bool accept);

    Program& m_program;
    std::string m_proc;
    std::string m_sheetPath;
    CalibrationRun m_run;
    QLabel* m_title;
    std::vector<std::pair<std::string, QLineEdit*>> m_keys;
    QTableWidget* m_rows;
    QComboBox* m_estimator;
    QPlainTextEdit* m_result;
    QPushButton* m_accept;
};

// Shows the calibration window of a CAL run of the program (one window per run, raised when open).
void OpenCalibrationWindow(Program& program, const std::string& procNumber);

// tavo --calibrate NNN --window: the window alone, over the configuration of the program home.
int RunCalibrationWindow(int& argc, char** argv, const PathMapper& mapper, const std::string& procNumber);

}  // namespace tavo
