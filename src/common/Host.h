#pragma once

#include <string>

#include "common/DateTime.h"

namespace tavo {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Critical, Warning, Error };
enum class Answer { OK, Cancel, Yes, No };

// What a box closed without a choice gives: the safe way out.
constexpr Answer WayOut(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return Answer::OK;
        case Buttons::YesNo:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

// The platform seam: everything the program needs from the machine besides plain files.
// The Qt windows, the headless scenario runner and the tests each provide one.
class Host {
public:
    virtual ~Host() = default;

    // Modal questions and dialogs.
    virtual Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                              Icon icon) = 0;
    // The same question with No on Enter: a stray Enter must not empty or redo the analyst's work.
    virtual Answer MessageBoxEnterNo(const std::string& text, const std::string& title, Buttons buttons,
                                     Icon icon) {
        return MessageBox(text, title, buttons, icon);
    }
    // filter as "description|pattern"; returns the chosen path, or "" when cancelled.
    virtual std::string OpenFileDialog(const std::string& filter, const std::string& folder) = 0;

    // Printer; without an installed printer these do nothing.
    virtual bool SelectPrinter() = 0;
    virtual void PrinterFont(const std::string& name, int size) = 0;
    virtual void PrintLine(const std::string& line) = 0;
    virtual void EndDocument() = 0;
    // Where the printed pages go when no printer is installed (or a PDF is asked for): a PDF file at
    // this native path, taken when the next document starts. Hosts that print elsewhere ignore it.
    virtual void PrinterFile(const std::string& /*pdfPath*/) {}

    // Starts the plain-text editor on path without waiting for it.
    virtual void StartEditor(const std::string& path) = 0;

    // Repaints the windows, then blocks input and timers for ms milliseconds.
    virtual void Pause(int ms) = 0;

    // The reading-log timer.
    virtual void StartLogTimer(int intervalMs) = 0;
    virtual void StopLogTimer() = 0;
    virtual bool LogTimerRunning() const = 0;

    // The fluorometer's serial port: device as SerialDevice gives it, settings "9600,n,8,1". error:
    // why it did not open, for a message that names the device.
    virtual bool OpenSerial(const std::string& device, const std::string& settings, std::string& error) = 0;
    // The device opened for the one the configuration names (a device given at the start may take
    // its place).
    virtual std::string SerialDevice(const std::string& configured) const { return configured; }
    virtual bool SerialIsOpen() const = 0;
    virtual int SerialBytesWaiting() = 0;
    virtual std::string SerialReadAll() = 0;
    virtual void CloseSerial() = 0;

    virtual DateTime Now() = 0;
    // The same clock in milliseconds since 1970, to space the reading-log lines; on the same
    // second boundaries as Now(). Hosts whose clock has whole seconds only keep this one.
    virtual long long ClockMs() { return SecondsSinceEpoch(Now()) * 1000; }

    // Windows by form name ("FrmMain", "frmAquire", ...).
    virtual void ShowWindow(const std::string& form) = 0;
    virtual void HideWindow(const std::string& form) = 0;
    virtual void RaiseWindow(const std::string& form) = 0;
    // The models changed outside an event of a window (a pass, a timer tick): redraw.
    virtual void Refresh() = 0;
    // Long work of the core: how far it is (done of total), shown once it has taken a second, with
    // the windows kept drawn meanwhile; EndProgress closes it. Hosts without windows may ignore it.
    virtual void ShowProgress(const std::string& /*title*/, const std::string& /*text*/, long long /*done*/,
                              long long /*total*/) {}
    virtual void EndProgress() {}

    // Ends the program with this exit code once the current handler returns.
    virtual void Quit(int exitCode) = 0;
};

}  // namespace tavo
