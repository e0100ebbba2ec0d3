#include "platform/LineAssembler.h"

namespace tavo {

void LineAssembler::Append(std::string_view text, long long nowMs) {
    if (text.empty()) return;
    m_buffer.append(text);
    m_lastArrivalMs = nowMs;
    if (m_buffer.size() > kMaxHeld) DropOldest();
}

// Cuts at a line break, which stays and starts what is kept, as in every delivery.
void LineAssembler::DropOldest() {
    const std::size_t from = m_buffer.size() - kMaxHeld;
    std::size_t cut = m_buffer.find_first_of("\r\n", from);
    if (cut == std::string::npos)
        cut = from;
    else if (cut > 0 && m_buffer[cut] == '\n' && m_buffer[cut - 1] == '\r')
        --cut;  // CR LF stays whole
    m_buffer.erase(0, cut);
}

std::size_t LineAssembler::LastBreakStart() const {
    const std::size_t last = m_buffer.find_last_of("\r\n");
    if (last == std::string::npos) return last;
    // CR LF is one line break; a lone CR may still be waiting for its LF.
    if (m_buffer[last] == '\n' && last > 0 && m_buffer[last - 1] == '\r') return last - 1;
    return last;
}

bool LineAssembler::HasTail() const {
    const std::size_t last = m_buffer.find_last_of("\r\n");
    return last == std::string::npos ? !m_buffer.empty() : last + 1 < m_buffer.size();
}

std::size_t LineAssembler::Ready(long long nowMs) const {
    if (HasTail()) {
        const std::size_t last = m_buffer.find_last_of("\r\n");
        const std::size_t tail = last == std::string::npos ? m_buffer.size() : m_buffer.size() - last - 1;
        if (nowMs - m_lastArrivalMs >= kQuietMs || tail >= kMaxTail) return m_buffer.size();
    }
    const std::size_t breakStart = LastBreakStart();
    return breakStart == std::string::npos ? 0 : breakStart;
}

std::string LineAssembler::Take(long long nowMs) {
    const std::size_t count = Ready(nowMs);
    std::string text = m_buffer.substr(0, count);
    m_buffer.erase(0, count);
    return text;
}

}  // namespace tavo
