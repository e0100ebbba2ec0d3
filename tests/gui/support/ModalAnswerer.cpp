#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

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
        Queued queued{QMessageBox::NoButton, 0};
        if (!m_answers.empty()) {
            queued = m_answers.front();
            m_answers.pop_front();
        }
        if (queued.key != 0) {
            seen.answer =
                box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            m_seen.push_back(seen);
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(focus, static_cast<Qt::Key>(queued.key));
            return;
        }
        const QMessageBox::StandardButton answer = queued.button;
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
