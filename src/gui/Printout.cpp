#include "gui/Printout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

#include "gui/PrintQueue.h"
#include "gui/QtText.h"

namespace tavo {
namespace {

// The first name of NAME.pdf, NAME-2.pdf, ... that no file has: a page printed before stays.
QString FreeFileName(const QString& path) {
    if (!QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    const QString stem = info.path() + "/" + info.completeBaseName();
    for (int n = 2;; ++n) {
        const QString candidate = stem + "-" + QString::number(n) + ".pdf";
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

}  // namespace

Printout::Printout() {
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
}

Printout::~Printout() {
    EndDocument();
}

bool Printout::PrinterInstalled() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool Printout::PdfAsked() {
    const QString asked = qEnvironmentVariable("TAVO_PRINT_PDF");
    return !asked.isEmpty() && asked != "0";
}

bool Printout::Select(QWidget* parent) {
    if (!PrinterInstalled()) return false;
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
    QPrintDialog dialog(m_printer.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

void Printout::SetFont(const std::string& name, int size) {
    m_font = QFont(ToQt(name));
    m_font.setStyleHint(QFont::TypeWriter);  // the log is laid out in columns: the nearest fixed pitch
    m_font.setFixedPitch(true);
    if (size > 0) m_font.setPointSize(size);
    if (m_painter.isActive()) m_painter.setFont(m_font);
}

QString Printout::DocumentTitle() const {
    const QString title = QFileInfo(QFile::decodeName(QByteArray::fromStdString(m_file))).completeBaseName();
    return title.isEmpty() ? QStringLiteral("tavo") : title;
}

QPrinter* Printout::BeginFileDocument() {
    m_pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pdf->setOutputFormat(QPrinter::PdfFormat);
    m_pdf->setPageSize(QPageSize(QPageSize::Letter));
    m_pdf->setDocName(DocumentTitle());
    m_documentFile = FreeFileName(QFile::decodeName(QByteArray::fromStdString(m_file)));
    m_pdf->setOutputFileName(m_documentFile);
    return m_pdf.get();
}

// The pages are drawn into a PDF file on the printer's paper and handed to its queue at the end,
// so the queue's answer is known and the job carries the document's title.
QPrinter* Printout::BeginQueueDocument(QPrinter& printer) {
    m_pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pdf->setOutputFormat(QPrinter::PdfFormat);
    m_pdf->setPageLayout(printer.pageLayout());
    m_pdf->setDocName(DocumentTitle());
    m_queue = printer.printerName();
    m_copies = printer.copyCount();
    m_queueFile = QDir::temp().filePath(
        QStringLiteral("tavo-print-%1-%2.pdf").arg(QCoreApplication::applicationPid()).arg(DocumentTitle()));
    m_pdf->setOutputFileName(m_queueFile);
    return m_pdf.get();
}

bool Printout::Begin() {
    if (m_painter.isActive()) return true;
    if (m_failed) return false;
    bool toFile = !m_file.empty() && (PdfAsked() || !PrinterInstalled());
    QString refusal;
    if (!toFile) {
        if (!PrinterInstalled()) return false;
        if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
        refusal = PrintQueue::Refusal(m_printer->printerName());
        // A queue that would keep the job waiting or refuses it: the pages go to the file instead.
        toFile = !refusal.isEmpty() && !m_file.empty();
        if (!refusal.isEmpty() && !toFile) return false;
    }
    m_device = toFile ? BeginFileDocument() : BeginQueueDocument(*m_printer);
    if (!m_painter.begin(m_device)) {
        m_failed = true;
        m_documentFile.clear();
        m_queue.clear();
        return false;
    }
    if (!refusal.isEmpty())
        m_notice = "The printer " + m_printer->printerName() + " " + refusal +
                   ": the printed station log is kept as a PDF file beside the report:\n" + m_documentFile;
    else if (toFile && !m_fileNoticeGiven)
        m_notice = PrinterInstalled()
                       ? "The printed station log is kept as a PDF file beside the report:\n" + m_documentFile
                       : "No printer is installed: the printed station log is kept as a PDF "
                         "file beside the report:\n" +
                             m_documentFile;
    if (toFile && refusal.isEmpty()) m_fileNoticeGiven = true;
    m_painter.setFont(m_font);
    m_y = 0;
    return true;
}

void Printout::SubmitQueueDocument() {
    const QString printer = m_queue;
    m_queue.clear();
    const PrintQueue::Submitted job = PrintQueue::SubmitPdf(printer, m_queueFile, DocumentTitle(), m_copies);
    if (job.job > 0) {
        m_notice = "The printed station log " + DocumentTitle() + " went to the printer " + printer +
                   " (job " + QString::number(job.job) + ").";
        QFile::remove(m_queueFile);
        return;
    }
    // Refused at the last moment: the pages are kept where a ship without a printer finds them.
    QString kept;
    if (!m_file.empty()) {
        kept = FreeFileName(QFile::decodeName(QByteArray::fromStdString(m_file)));
        if (!QFile::rename(m_queueFile, kept) && !QFile::copy(m_queueFile, kept)) kept.clear();
    }
    QFile::remove(m_queueFile);
    m_notice = "The printer " + printer + " refused the printed station log (" + job.error + ")" +
               (kept.isEmpty() ? QString(": it is lost.")
                               : ": it is kept as a PDF file beside the report:\n" + kept);
}

void Printout::PrintLine(const std::string& line) {
    if (!Begin()) return;
    const QFontMetricsF metrics(m_painter.font(), m_device);
    const double page = m_device->pageLayout().paintRectPixels(m_device->resolution()).height();
    if (m_y + metrics.height() > page && m_y > 0) {
        m_device->newPage();
        m_y = 0;
    }
    m_painter.drawText(QPointF(0, m_y + metrics.ascent()), ToQt(line));
    m_y += metrics.height();
}

void Printout::EndDocument() {
    if (m_painter.isActive()) m_painter.end();
    m_pdf.reset();
    if (!m_queue.isEmpty()) SubmitQueueDocument();
    m_device = nullptr;
    m_documentFile.clear();
    m_failed = false;
}

QString Printout::TakeNotice() {
    return std::exchange(m_notice, QString());
}

}  // namespace tavo
