#include "gui/CursorBlinkTimeout.h"

#include <QApplication>
#include <QEvent>

namespace tavo {

CursorBlinkTimeout::CursorBlinkTimeout(int idleMs) : m_flashTime(QApplication::cursorFlashTime()) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { Rest(); });
    qApp->installEventFilter(this);
    m_idle.start();
}

CursorBlinkTimeout::~CursorBlinkTimeout() {
    qApp->removeEventFilter(this);
    Wake();
}

void CursorBlinkTimeout::Rest() {
    if (m_resting || m_flashTime <= 0) return;
    m_resting = true;
    QApplication::setCursorFlashTime(0);  // a steady cursor
}

void CursorBlinkTimeout::Wake() {
    if (!m_resting) return;
    m_resting = false;
    QApplication::setCursorFlashTime(m_flashTime);
}

bool CursorBlinkTimeout::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            Wake();
            m_idle.start();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavo
