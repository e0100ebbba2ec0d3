#pragma once

#include <QObject>
#include <QTimer>

namespace tavo {

// The text cursor blinks while the analyst works and holds still once no key or click has come
// for idleMs, as desktops do, so a window left waiting does not wake the program twice a second
// to blink. Any key or click makes it blink again.
class CursorBlinkTimeout : public QObject {
public:
    static constexpr int kIdleMs = 10000;

    explicit CursorBlinkTimeout(int idleMs = kIdleMs);
    ~CursorBlinkTimeout() override;
    CursorBlinkTimeout(const CursorBlinkTimeout&) = delete;
    CursorBlinkTimeout& operator=(const CursorBlinkTimeout&) = delete;

    bool Resting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rest();
    void Wake();

    QTimer m_idle;
    int m_flashTime;  // the desktop's own
    bool m_resting = false;
};

}  // namespace tavo
