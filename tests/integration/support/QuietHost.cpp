#include "QuietHost.h"

namespace tavo::testing {

Answer QuietHost::MessageBox(const std::string& text, const std::string& title, Buttons buttons, Icon) {
    m_asked.push_back(title + ": " + text);
    if (!m_answers.empty()) {
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    return WayOut(buttons);
}

}  // namespace tavo::testing
