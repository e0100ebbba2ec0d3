#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/Host.h"

namespace tavo::testing {

// A host that answers from queues and remembers what the program asked.
class TestHost : public Host {
public:
    struct Box {
        std::string text;
        std::string title;
        Buttons buttons;
        Icon icon;
    };

    std::deque<Answer> answers;
    std::deque<std::string> files;  // "" cancels
    std::vector<Box> boxes;
    std::vector<std::string> dialogs;  // filter and folder of every file dialog
    std::vector<std::string> editors;
    bool quit = false;

    Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                      Icon icon) override {
        boxes.push_back({text, title, buttons, icon});
        if (answers.empty()) return buttons == Buttons::OK ? Answer::OK : Answer::Cancel;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::string OpenFileDialog(const std::string& filter, const std::string& folder) override {
        dialogs.push_back(filter + " in " + folder);
        if (files.empty()) return {};
        std::string path = files.front();
        files.pop_front();
        return path;
    }
    bool SelectPrinter() override { return false; }
    void PrinterFont(const std::string&, int) override {}
    void PrintLine(const std::string&) override {}
    void EndDocument() override {}
    void StartEditor(const std::string& path) override { editors.push_back(path); }
    void Pause(int) override {}
    void StartLogTimer(int) override {}
    void StopLogTimer() override {}
    bool LogTimerRunning() const override { return false; }
    bool OpenSerial(int, const std::string&, std::string&) override { return false; }
    bool SerialIsOpen() const override { return false; }
    int SerialBytesWaiting() override { return 0; }
    std::string SerialReadAll() override { return {}; }
    void CloseSerial() override {}
    DateTime Now() override { return DateTime{2007, 7, 10, 8, 0, 0}; }
    void ShowWindow(const std::string&) override {}
    void HideWindow(const std::string&) override {}
    void RaiseWindow(const std::string&) override {}
    void Refresh() override {}
    void Quit(int) override { quit = true; }
};

}  // namespace tavo::testing
