#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Windows.h"
#include "common/Host.h"
#include "common/TextFiles.h"
#include "model/Program.h"

namespace tavo::test {

// A host for unit tests: message boxes and file dialogs answered from queues (the safe way out when
// a queue is empty), everything the program showed kept for the test to look at.
class FakeHost : public Host {
public:
    struct Message {
        std::string text;
        std::string title;
        Buttons buttons;
        Icon icon;
    };

    std::deque<Answer> answers;
    std::function<void()> whileAsked;  // runs while each message box is open (the analyst takes time)
    std::deque<std::string> files;     // "" cancels
    std::vector<Message> messages;
    std::vector<std::string> fileDialogs;  // "filter|folder" of each dialog
    std::vector<std::string> shown;
    std::vector<std::string> printed;
    std::vector<std::string> progress;  // what each progress call said, "<end>" when it closed
    DateTime now{2007, 7, 10, 8, 0, 0};
    bool timerRunning = false;
    bool portOpen = false;
    std::string incoming;
    bool quit = false;
    int exitCode = 0;

    Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                      Icon icon) override {
        messages.push_back({text, title, buttons, icon});
        if (whileAsked) whileAsked();
        if (answers.empty())
            return buttons == Buttons::OK      ? Answer::OK
                   : buttons == Buttons::YesNo ? Answer::No
                                               : Answer::Cancel;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::string OpenFileDialog(const std::string& filter, const std::string& folder) override {
        fileDialogs.push_back(filter + "|" + folder);
        if (files.empty()) return {};
        std::string path = files.front();
        files.pop_front();
        return path;
    }
    bool SelectPrinter() override { return true; }
    void PrinterFont(const std::string&, int) override {}
    void PrintLine(const std::string& line) override { printed.push_back(line); }
    void EndDocument() override { printed.push_back("<end>"); }
    void StartEditor(const std::string&) override {}
    void Pause(int) override {}
    void StartLogTimer(int) override { timerRunning = true; }
    void StopLogTimer() override { timerRunning = false; }
    bool LogTimerRunning() const override { return timerRunning; }
    bool OpenSerial(const std::string&, const std::string&, std::string&) override { return portOpen = true; }
    bool SerialIsOpen() const override { return portOpen; }
    int SerialBytesWaiting() override { return portOpen ? static_cast<int>(incoming.size()) : 0; }
    std::string SerialReadAll() override { return std::exchange(incoming, std::string()); }
    void CloseSerial() override { portOpen = false; }
    DateTime Now() override { return now; }
    void ShowWindow(const std::string& form) override { shown.push_back(form); }
    void HideWindow(const std::string&) override {}
    void RaiseWindow(const std::string&) override {}
    void Refresh() override {}
    void ShowProgress(const std::string&, const std::string& text, long long done, long long total) override {
        progress.push_back(text + " [" + std::to_string(done) + "/" + std::to_string(total) + "]");
    }
    void EndProgress() override { progress.push_back("<end>"); }
    void Quit(int code) override {
        quit = true;
        exitCode = code;
    }
};

// A fresh program home in the temporary folder, removed again at the end of the test.
// Drive X: is home/drives/x.
class TempHome {
public:
    TempHome() {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() /
               ("tavo-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path / "drives");
    }
    ~TempHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    TextFiles Files() const { return TextFiles(PathMapper(path, path / "drives")); }

    // Writes bytes to a file below the home, making its folders.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const {
        std::filesystem::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The bytes of a file below the home; "" when there is none.
    std::string Read(const std::filesystem::path& relative) const {
        std::ifstream in(path / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::filesystem::path& relative) const {
        return std::filesystem::exists(path / relative);
    }

    std::filesystem::path path;
};

// A program on a fake host in a fresh home.
struct TestProgram {
    TestProgram() { AttachWindows(program); }

    TempHome home;
    FakeHost host;
    Program program{host, home.Files()};
};

}  // namespace tavo::test
