#pragma once

#include "common/Host.h"

namespace tavo::testing {

// A host with nothing behind it, for building pages from the core alone; its clock is fixed.
class PageHost : public Host {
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
    bool OpenSerial(int, const std::string&, std::string&) override { return false; }
    bool SerialIsOpen() const override { return false; }
    int SerialBytesWaiting() override { return 0; }
    std::string SerialReadAll() override { return {}; }
    void CloseSerial() override {}
    DateTime Now() override { return DateTime{2007, 7, 10, 19, 15, 30}; }
    void ShowWindow(const std::string&) override {}
    void HideWindow(const std::string&) override {}
    void RaiseWindow(const std::string&) override {}
    void Refresh() override {}
    void Quit(int) override {}
};

}  // namespace tavo::testing
