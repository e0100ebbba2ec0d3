#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>

namespace tavo::testing {

ModalAnswerer::ModalAnswerer() {
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
    m_timer.start();
}

void ModalAnswerer::Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (!box->isVisible()) return;
        SeenBox seen{box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        QAbstractButton* button = answer == QMessageBox::NoButton ? nullptr : box->button(answer);
        seen.answer = button ? answer : QMessageBox::NoButton;
        m_seen.push_back(seen);
        if (button) {
            button->click();
        } else {
            ++m_unanswered;
            box->reject();
        }
        return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        if (!dialog->isVisible()) return;
        const QString path = m_files.empty() ? QString() : m_files.front();
        if (!m_files.empty()) m_files.pop_front();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
}

std::string ModalAnswerer::Transcript() const {
    std::string lines;
    for (const SeenBox& box : m_seen)
        lines += "msgbox \"" + box.title.toStdString() + "\" \"" + box.text.toStdString() + "\"\n";
    return lines;
}

}  // namespace tavo::testing
