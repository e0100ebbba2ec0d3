/*
 * Talks to CUPS under the queue part of a printer name. Refusal only reads the queue's state,
 * while SubmitPdf sends a finished file, so a queue that passed the first can still refuse the
 * second. Both report trouble as text.
 */
#include "gui/PrintQueue.h"

#include <cups/cups.h>

#include <QFile>

namespace tavo::PrintQueue {
namespace {

constexpr const char* kStopped = "5";  // printer-state: 3 idle, 4 processing, 5 stopped

// A printer instance ("name/instance") prints on the queue of its name.
QByteArray QueueName(const QString& printer) {
    return printer.section('/', 0, 0).toLocal8Bit();
}

}  // namespace

QString Refusal(const QString& printer) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, QueueName(printer).constData(), nullptr);
    if (!dest) return "is not known to the print system (" + QString::fromUtf8(cupsLastErrorString()) + ")";
    const auto option = [dest](const char* name) {
        const char* value = cupsGetOption(name, dest->num_options, dest->options);
        // The value points into dest, so it is copied into a QString before dest is freed; a
        // missing option reads as empty and does not count as a refusal.
        return QString::fromUtf8(value ? value : "");
    };
    QString refusal;
    if (option("printer-is-accepting-jobs") == "false")
        refusal = "is not accepting jobs";
    else if (option("printer-state") == kStopped)
        refusal = "is stopped";
    const QString message = option("printer-state-message");
    // A message alone is no refusal: an idle queue with one still returns empty. A stopped queue
    // with the message "Paused" gives "is stopped (Paused)".
    if (!refusal.isEmpty() && !message.isEmpty()) refusal += " (" + message + ")";
    cupsFreeDests(1, dest);
    return refusal;
}

Submitted SubmitPdf(const QString& printer, const QString& file, const QString& title, int copies) {
    cups_option_t* options = nullptr;
    int count = 0;
    if (copies > 1) count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    const int job = cupsPrintFile(QueueName(printer).constData(), QFile::encodeName(file).constData(),
                                  title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job > 0) return {job, {}};
    return {0, QString::fromUtf8(cupsLastErrorString())};
}

}  // namespace tavo::PrintQueue
