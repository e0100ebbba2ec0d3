#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/PlatformHost.h"

namespace tavo::testing {

// The real serial port, timers and clock, with the windows' part answered as a test would:
// questions take queued answers, else their safe way out, and are kept for checking.
class QuietHost : public PlatformHost {
public:
    using PlatformHost::PlatformHost;

    void QueueAnswer(Answer answer) { m_answers.push_back(answer); }
    // What the windows do after each event they handled: a pass follows when the models changed.
    void EventHandled() { NoticeChanges(StampNow()); }
    const std::vector<std::string>& Asked() const { return m_asked; }
    const std::vector<std::string>& Shown() const { return m_shown; }
    int Pauses() const { return m_pauses; }
    bool QuitRequested() const { return m_quit; }
    // The settings texts the fluorometer port was opened with, in order.
    const std::vector<std::string>& OpenedWith() const { return m_openedWith; }

    Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons, Icon icon) override;
    bool OpenSerial(const std::string& device, const std::string& settings, std::string& error) override {
        m_openedWith.push_back(settings);
        return PlatformHost::OpenSerial(device, settings, error);
    }
    std::string OpenFileDialog(const std::string&, const std::string&) override { return {}; }
    bool SelectPrinter() override { return false; }
    void PrinterFont(const std::string&, int) override {}
    void PrintLine(const std::string&) override {}
    void EndDocument() override {}
    void Pause(int) override { ++m_pauses; }
    void ShowWindow(const std::string& form) override { m_shown.push_back(form); }
    void HideWindow(const std::string&) override {}
    void RaiseWindow(const std::string&) override {}
    void Refresh() override {}
    void Quit(int) override { m_quit = true; }

private:
    std::deque<Answer> m_answers;
    std::vector<std::string> m_asked;  // "title: text"
    std::vector<std::string> m_shown;
    std::vector<std::string> m_openedWith;
    int m_pauses = 0;
    bool m_quit = false;
};

}  // namespace tavo::testing
