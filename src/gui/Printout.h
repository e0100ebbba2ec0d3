#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

#include <memory>
#include <string>

class QPrinter;

namespace tavo {

// The printed station log: lines go to the chosen printer, a page at a time, until the document
// ends. Without an installed printer nothing is printed and nothing is said, as the program
// ignores printer errors.
class Printout {
public:
    Printout();
    ~Printout();

    static bool PrinterInstalled();
    // The system's printer selection; false when cancelled.
    bool Select(QWidget* parent);
    void SetFont(const std::string& name, int size);
    void PrintLine(const std::string& line);
    void EndDocument();

private:
    bool Begin();

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QFont m_font;
    double m_y = 0;
    bool m_failed = false;  // the document could not start: its remaining lines are dropped
};

}  // namespace tavo
