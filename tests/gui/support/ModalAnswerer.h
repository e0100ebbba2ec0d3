#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

namespace tavo::testing {

// One message box as the analyst saw it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
};

// Answers the real message boxes and file dialogs the program opens, from queues, as an analyst
// would click them; a box without a queued answer is closed the safe way and counted.
class ModalAnswerer : public QObject {
public:
    ModalAnswerer();

    void Answer(QMessageBox::StandardButton button) { m_answers.push_back({button, 0}); }
    // The box's default button taken with a key pressed where the box has its focus (Enter).
    void AnswerWithKey(Qt::Key key) { m_answers.push_back({QMessageBox::NoButton, key}); }
    void Choose(const QString& nativePath) { m_files.push_back(nativePath); }  // "" cancels

    const std::vector<SeenBox>& Seen() const { return m_seen; }
    int Unanswered() const { return m_unanswered; }
    std::string Transcript() const;  // for failure messages

private:
    void Look();

    QTimer m_timer;
    struct Queued {
        QMessageBox::StandardButton button;
        int key;
    };
    std::deque<Queued> m_answers;
    std::deque<QString> m_files;
    std::vector<SeenBox> m_seen;
    int m_unanswered = 0;
};

}  // namespace tavo::testing
