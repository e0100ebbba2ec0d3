#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

#include <memory>
#include <string>

class QPrinter;

namespace tavo {

// The printed station log: lines go to the chosen printer, a page at a time, until the document
// ends; the job is titled after the document's file ("chl007"). Without an installed printer (or
// with TAVO_PRINT_PDF=1), and when the printer's queue is stopped or refuses the job, they go to
// the PDF file named for the document, so the pages are never lost; without either nothing is
// printed and nothing is said.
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
    // What the analyst is told about where the printout went, once: empty when nothing is new.
    // A file without a printer is told for the first document of the run only.
    QString TakeNotice();

private:
    bool Begin();
    QPrinter* BeginFileDocument();
    QPrinter* BeginQueueDocument(QPrinter& printer);
    void SubmitQueueDocument();
    QString DocumentTitle() const;

    std::unique_ptr<QPrinter> m_printer;  // the chosen printer
    std::unique_ptr<QPrinter> m_pdf;      // the open document's file
    QString m_queue;                      // the printer whose queue takes the open document
    QString m_queueFile;                  // the document's pages until the queue has them
    int m_copies = 1;
    QString m_notice;
    QPrinter* m_device = nullptr;  // where the open document goes
    QPainter m_painter;
    QFont m_font;
    std::string m_file;
    QString m_documentFile;
    double m_y = 0;
    bool m_failed = false;  // the document could not start: its remaining lines are dropped
    bool m_fileNoticeGiven = false;
};

}  // namespace tavo
