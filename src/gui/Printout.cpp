#include "gui/Printout.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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

QPrinter* Printout::BeginFileDocument() {
    m_pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pdf->setOutputFormat(QPrinter::PdfFormat);
    m_pdf->setPageSize(QPageSize(QPageSize::Letter));
    m_pdf->setDocName(QFileInfo(QFile::decodeName(QByteArray::fromStdString(m_file))).completeBaseName());
    m_documentFile = FreeFileName(QFile::decodeName(QByteArray::fromStdString(m_file)));
    m_pdf->setOutputFileName(m_documentFile);
    return m_pdf.get();
}

bool Printout::Begin() {
    if (m_painter.isActive()) return true;
    if (m_failed) return false;
    const bool toFile = !m_file.empty() && (PdfAsked() || !PrinterInstalled());
    if (toFile) {
        m_device = BeginFileDocument();
    } else {
        if (!PrinterInstalled()) return false;
        if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
        m_device = m_printer.get();
    }
    if (!m_painter.begin(m_device)) {
        m_failed = true;
        m_documentFile.clear();
        return false;
    }
    if (toFile && !m_fileNoticeGiven) m_fileNoticeDue = true;
    m_painter.setFont(m_font);
    m_y = 0;
    return true;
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
    m_device = nullptr;
    m_documentFile.clear();
    m_failed = false;
}

bool Printout::TakeFirstFileNotice() {
    if (!m_fileNoticeDue) return false;
    m_fileNoticeDue = false;
    m_fileNoticeGiven = true;
    return true;
}

}  // namespace tavo
