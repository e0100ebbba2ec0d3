#include "headless/HeadlessHost.h"

#include "headless/ScriptText.h"

namespace tavo {
namespace {

bool Fits(Answer answer, Buttons buttons) {
    switch (buttons) {
        case Buttons::OK: return answer == Answer::OK;
        case Buttons::OKCancel: return answer == Answer::OK || answer == Answer::Cancel;
        case Buttons::YesNo: return answer == Answer::Yes || answer == Answer::No;
        case Buttons::YesNoCancel: return answer != Answer::OK;
    }
    return false;
}

}  // namespace

std::string ButtonsName(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK: return "OK";
        case Buttons::OKCancel: return "OKCancel";
        case Buttons::YesNo: return "YesNo";
        case Buttons::YesNoCancel: return "YesNoCancel";
    }
    return "OK";
}

std::string IconName(Icon icon) {
    switch (icon) {
        case Icon::None: return "none";
        case Icon::Critical: return "critical";
        case Icon::Warning: return "warning";
        case Icon::Error: return "error";
    }
    return "none";
}

std::string AnswerName(Answer answer) {
    switch (answer) {
        case Answer::OK: return "OK";
        case Answer::Cancel: return "Cancel";
        case Answer::Yes: return "Yes";
        case Answer::No: return "No";
    }
    return "OK";
}

HeadlessHost::HeadlessHost(Writer write, Failure fail) : m_write(std::move(write)), m_fail(std::move(fail)) {
    SetClock(DateTime{2007, 7, 10, 8, 0, 0});
}

Answer HeadlessHost::MessageBox(const std::string& text, const std::string& title, Buttons buttons, Icon icon) {
    Answer answer = WayOut(buttons);
    std::string failure;
    if (m_answers.empty()) {
        failure = "unanswered message box " + QuoteForTranscript(title) + " " + QuoteForTranscript(text);
    } else {
        const Answer queued = m_answers.front();
        m_answers.pop_front();
        if (Fits(queued, buttons))
            answer = queued;
        else
            failure = "answer " + AnswerName(queued) + " does not fit the buttons " + ButtonsName(buttons) + " of " +
                      QuoteForTranscript(title);
    }
    m_write("msgbox " + QuoteForTranscript(title) + " " + QuoteForTranscript(text) + " " + ButtonsName(buttons) + " " +
            IconName(icon) + " -> " + AnswerName(answer));
    if (!failure.empty()) m_fail(failure);
    return answer;
}

std::string HeadlessHost::OpenFileDialog(const std::string& filter, const std::string& folder) {
    std::string path;
    bool answered = !m_files.empty();
    if (answered) {
        path = m_files.front();
        m_files.pop_front();
    }
    m_write("filedialog " + QuoteForTranscript(filter) + " " + QuoteForTranscript(folder) + " -> " +
            (path.empty() ? std::string("cancel") : QuoteForTranscript(path)));
    if (!answered) m_fail("unanswered file dialog " + QuoteForTranscript(filter));
    return path;
}

void HeadlessHost::PrintLine(const std::string& line) {
    m_printing = true;
    m_write("print " + QuoteForTranscript(line));
}

void HeadlessHost::EndDocument() {
    if (!m_printing) return;  // an empty document prints nothing
    m_printing = false;
    m_write("print end");
}

void HeadlessHost::StartEditor(const std::string& path) { m_write("editor " + QuoteForTranscript(path)); }

void HeadlessHost::Pause(int ms) {
    m_write("sleep " + std::to_string(ms));
    m_clockMs += ms;
}

void HeadlessHost::StartLogTimer(int intervalMs) {
    m_logIntervalMs = intervalMs;
    m_timerRunning = intervalMs > 0;
}

bool HeadlessHost::OpenSerial(const std::string&, const std::string&, std::string& error) {
    m_incoming.clear();
    if (m_portFails) {
        error = "it cannot be opened";
        m_portOpen = false;
        return false;
    }
    m_portOpen = true;
    return true;
}

std::string HeadlessHost::SerialReadAll() {
    if (!m_portOpen) return {};
    std::string text;
    text.swap(m_incoming);
    return text;
}

void HeadlessHost::Arrive(const std::string& text) {
    if (m_portOpen) m_incoming += text;  // text sent to a closed port is lost, as on a real line
}

void HeadlessHost::Unplug() {
    m_portOpen = false;
    m_incoming.clear();
}

void HeadlessHost::Quit(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
}

}  // namespace tavo
