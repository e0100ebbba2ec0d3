#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/Host.h"

namespace tavo {

// A host whose dialogs are answered from a script and whose events go to a transcript.
class HeadlessHost : public Host {
public:
    using Writer = std::function<void(const std::string& line)>;
    using Failure = std::function<void(const std::string& what)>;

    HeadlessHost(Writer write, Failure fail);

    // Queued by the script.
    void QueueAnswer(Answer answer) { m_answers.push_back(answer); }
    void QueueFile(std::string path) { m_files.push_back(std::move(path)); }  // "" cancels
    void SetClock(const DateTime& time) { m_clockMs = SecondsSinceEpoch(time) * 1000; }
    void AdvanceClock(long long ms) { m_clockMs += ms; }
    void Arrive(const std::string& text);  // serial text reaches the port
    void SetPortFails(bool fails) { m_portFails = fails; }
    void Unplug();  // the device disappears: the port closes under the program
    int LogIntervalMs() const { return m_logIntervalMs; }
    const std::string& LastShownForm() const { return m_lastShown; }
    bool QuitRequested() const { return m_quit; }
    int ExitCode() const { return m_exitCode; }
    std::size_t PendingAnswers() const { return m_answers.size(); }

    Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons, Icon icon) override;
    std::string OpenFileDialog(const std::string& filter, const std::string& folder) override;
    bool SelectPrinter() override { return true; }
    void PrinterFont(const std::string&, int) override {}
    void PrintLine(const std::string& line) override;
    void EndDocument() override;
    void StartEditor(const std::string& path) override;
    void Pause(int ms) override;
    void StartLogTimer(int intervalMs) override;
    void StopLogTimer() override { m_timerRunning = false; }
    bool LogTimerRunning() const override { return m_timerRunning; }
    bool OpenSerial(const std::string& device, const std::string& settings, std::string& error) override;
    bool SerialIsOpen() const override { return m_portOpen; }
    int SerialBytesWaiting() override { return m_portOpen ? static_cast<int>(m_incoming.size()) : 0; }
    std::string SerialReadAll() override;
    void CloseSerial() override { m_portOpen = false; }
    DateTime Now() override { return FromSecondsSinceEpoch(m_clockMs / 1000); }
    long long ClockMs() override { return m_clockMs; }
    void ShowWindow(const std::string& form) override { m_lastShown = form; }
    void HideWindow(const std::string&) override {}
    void RaiseWindow(const std::string& form) override { m_lastShown = form; }
    void Refresh() override {}
    // Recorded only: a scripted run has no window to show it in, and its transcript stays as it was.
    void ShowProgress(const std::string&, const std::string& text, long long, long long) override {
        m_progress.push_back(text);
    }
    void EndProgress() override {}
    const std::vector<std::string>& Progress() const { return m_progress; }
    void Quit(int exitCode) override;

private:
    Writer m_write;
    Failure m_fail;
    std::deque<Answer> m_answers;
    std::deque<std::string> m_files;
    long long m_clockMs = 0;
    bool m_timerRunning = false;
    int m_logIntervalMs = 1000;
    bool m_portOpen = false;
    bool m_portFails = false;
    std::string m_incoming;
    std::string m_lastShown;
    bool m_quit = false;
    int m_exitCode = 0;
    bool m_printing = false;
    std::vector<std::string> m_progress;
};

std::string ButtonsName(Buttons buttons);
std::string IconName(Icon icon);
std::string AnswerName(Answer answer);

}  // namespace tavo
