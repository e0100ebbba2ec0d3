#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>

#include "gui/Printout.h"
#include "gui/QtDrawingSurface.h"
#include "platform/PlatformHost.h"

class QKeyEvent;
class QWidget;

namespace tavo {

class ScreenView;
class KeyRouter;
class CursorBlinkTimeout;

// The Host of the real program: Qt message boxes, file and printer dialogs, one window per
// screen model, and the platform pieces (serial port, timers, clock, editor) beneath.
class GuiHost : public PlatformHost {
public:
    GuiHost(PathMapper mapper, std::string serialDevice);
    ~GuiHost() override;

    Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                      Icon icon) override {
        return Question(text, title, buttons, icon, false);
    }
    Answer MessageBoxEnterNo(const std::string& text, const std::string& title, Buttons buttons,
                             Icon icon) override {
        return Question(text, title, buttons, icon, true);
    }
    std::string OpenFileDialog(const std::string& filter, const std::string& folder) override;
    bool SelectPrinter() override;
    void PrinterFont(const std::string& name, int size) override { m_printout.SetFont(name, size); }
    void PrintLine(const std::string& line) override;
    void EndDocument() override;
    void PrinterFile(const std::string& pdfPath) override { m_printout.SetFile(pdfPath); }
    void Pause(int ms) override;
    void ShowWindow(const std::string& form) override;
    void HideWindow(const std::string& form) override;
    void RaiseWindow(const std::string& form) override;
    // Redraws only when the models changed since the windows last showed them.
    void Refresh() override;
    // A progress window that shows once the work has taken a second; the windows are painted
    // meanwhile, input and timers held.
    void ShowProgress(const std::string& title, const std::string& text, long long done,
                      long long total) override;
    void EndProgress() override;
    void Quit(int exitCode) override;

    // Runs a user event on the models, then shows what they hold in every window.
    void Dispatch(const std::function<void()>& event);
    // A focus change, run in order before the next event (a box may ask questions when left).
    void QueueFocus(std::function<void()> event);
    // A key that reached a window the program hid: the window the analyst works in takes it.
    bool KeyForHiddenWindow(const QKeyEvent& event);
    QtDrawingSurface& ChartSurface() { return m_surface; }
    ScreenView* View(std::string_view form) const;  // nullptr until the window was first shown
    bool QuitRequested() const { return m_quit; }
    int ExitCode() const { return m_exitCode; }

private:
    Answer Question(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                    bool enterNo);
    ScreenView& ViewFor(const std::string& form);
    // Returns the models' stamp as the windows now show them; see ScreenView::Sync.
    ModelStamp RefreshAll(bool onlyChanged = false);
    // Paints every shown window now, holding input and timers meanwhile.
    void PaintNow();
    void FlushFocus();
    QWidget* DialogParent() const;
    // The acquisition screen while the program keeps it hidden to ask about its station.
    ScreenView* StationHidden() const;
    void GiveKeyboardBack(QWidget* window);
    void TellWherePrinted();
    // The shown window the keyboard belongs to: the one the program activated last, else the active one.
    ScreenView* KeyboardOwner() const;

    std::map<std::string, std::unique_ptr<ScreenView>, std::less<>> m_views;
    std::unique_ptr<KeyRouter> m_keys;
    std::unique_ptr<CursorBlinkTimeout> m_cursorBlink;
    QtDrawingSurface m_surface;
    Printout m_printout;
    QPointer<QProgressDialog> m_progress;
    QPointer<QMessageBox> m_printNotice;  // where the printout went, until it is read
    std::deque<std::function<void()>> m_focusEvents;
    std::map<std::string, QPointer<QWidget>, std::less<>> m_openedFrom;  // the window active when it opened
    std::string m_activated;         // the window the program activated last
    std::uint64_t m_shownStamp = 0;  // what the windows showed at their last refresh
    bool m_flushScheduled = false;
    bool m_pausing = false;
    bool m_quit = false;
    int m_exitCode = 0;
};

}  // namespace tavo
