#pragma once

#include "common/Host.h"

namespace tavo {

// A host with nothing behind it: no window, port, printer or timer, and every question closed by
// its safe way out. For work that runs from the core alone.
class QuietHost : public Host {
public:
    Answer MessageBox(const std::string&, const std::string&, Buttons buttons, Icon) override {
        return WayOut(buttons);
    }
    std::string OpenFileDialog(const std::string&, const std::string&) override { return {}; }
    bool SelectPrinter() override { return false; }
    void PrinterFont(const std::string&, int) override {}
    void PrintLine(const std::string&) override {}
    void EndDocument() override {}
    void StartEditor(const std::string&) override {}
    void Pause(int) override {}
    void StartLogTimer(int) override {}
    void StopLogTimer() override {}
    bool LogTimerRunning() const override { return false; }
    bool OpenSerial(const std::string&, const std::string&, std::string& error) override {
        error = "no port";
        return false;
    }
    bool SerialIsOpen() const override { return false; }
    int SerialBytesWaiting() override { return 0; }
    std::string SerialReadAll() override { return {}; }
    void CloseSerial() override {}
    DateTime Now() override { return {}; }
    void ShowWindow(const std::string&) override {}
    void HideWindow(const std::string&) override {}
    void RaiseWindow(const std::string&) override {}
    void Refresh() override {}
    void Quit(int) override {}
};

}  // namespace tavo
