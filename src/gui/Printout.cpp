#include "gui/Printout.h"

#include <QFontMetricsF>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "gui/QtText.h"

namespace tavo {

Printout::Printout() {
    m_font.setStyleHint(QFont::TypeWriter);
}

Printout::~Printout() {
    EndDocument();
}

bool Printout::PrinterInstalled() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool Printout::Select(QWidget* parent) {
    if (!PrinterInstalled()) return false;
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
    QPrintDialog dialog(m_printer.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

void Printout::SetFont(const std::string& name, int size) {
    m_font = QFont(ToQt(name));
    m_font.setStyleHint(QFont::TypeWriter);  // the log is laid out in columns
    if (size > 0) m_font.setPointSize(size);
    if (m_painter.isActive()) m_painter.setFont(m_font);
}

bool Printout::Begin() {
    if (m_painter.isActive()) return true;
    if (m_failed || !PrinterInstalled()) return false;
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
    if (!m_painter.begin(m_printer.get())) {
        m_failed = true;
        return false;
    }
    m_painter.setFont(m_font);
    m_y = 0;
    return true;
}

void Printout::PrintLine(const std::string& line) {
    if (!Begin()) return;
    const QFontMetricsF metrics(m_painter.font(), m_printer.get());
    const double page = m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height();
    if (m_y + metrics.height() > page && m_y > 0) {
        m_printer->newPage();
        m_y = 0;
    }
    m_painter.drawText(QPointF(0, m_y + metrics.ascent()), ToQt(line));
    m_y += metrics.height();
}

void Printout::EndDocument() {
    if (m_painter.isActive()) m_painter.end();
    m_failed = false;
}

}  // namespace tavo
