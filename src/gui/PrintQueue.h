#pragma once

#include <QString>

namespace tavo {

// The print queue behind a printer name, asked directly: whether it takes a job now, and the job
// handed to it with the title the queue shows (the PDF printer names its file after it).
namespace PrintQueue {

// Why the queue cannot take a job now ("is not accepting jobs", "is stopped", "is not known"),
// with the queue's own message; empty when it can.
QString Refusal(const QString& printer);

struct Submitted {
    int job = 0;    // 0: refused
    QString error;  // the queue's reason when refused
};
// Hands the PDF file to the queue as one job titled title.
Submitted SubmitPdf(const QString& printer, const QString& file, const QString& title, int copies);

}  // namespace PrintQueue
}  // namespace tavo
