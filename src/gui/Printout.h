#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

#include <memory>
#include <string>

class QPrinter;

namespace tavo {

// The printed station log: lines go to the chosen printer, a page at a time, until the document
// ends. Without an installed printer (or with TAVO_PRINT_PDF=1) they go to the PDF file named
// for the document, so a ship without a printer still gets its pages; without either nothing is
// printed and nothing is said, as the program ignores printer errors.
class Printout {
public:
    Printout();
    ~Printout();

    static bool PrinterInstalled();
    // TAVO_PRINT_PDF set (and not "0"): print to the PDF file even with a printer installed.
    static bool PdfAsked();
    // The system's printer selection; false when cancelled.
    bool Select(QWidget* parent);
    void SetFont(const std::string& name, int size);
    // The PDF file of the next document that goes to a file (a native path); an existing file is
    // kept and the pages go to the first free name "NAME-2.pdf", "NAME-3.pdf", ...
    void SetFile(const std::string& nativePath) { m_file = nativePath; }
    void PrintLine(const std::string& line);
    void EndDocument();

    // The file the open document goes to; empty while printing on paper or when none is open.
    const QString& DocumentFile() const { return m_documentFile; }
    // True once after the first document of the run that went to a file started.
    bool TakeFirstFileNotice();

private:
    bool Begin();
    QPrinter* BeginFileDocument();

    std::unique_ptr<QPrinter> m_printer;  // the chosen printer
    std::unique_ptr<QPrinter> m_pdf;      // the open document's file
    QPrinter* m_device = nullptr;         // where the open document goes
    QPainter m_painter;
    QFont m_font;
    std::string m_file;
    QString m_documentFile;
    double m_y = 0;
    bool m_failed = false;  // the document could not start: its remaining lines are dropped
    bool m_fileNoticeDue = false;
    bool m_fileNoticeGiven = false;
};

}  // namespace tavo
