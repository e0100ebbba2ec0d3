#include "platform/LineAssembler.h"

#include <algorithm>

#include "acquisition/FluorometerReader.h"

namespace tavo {

void LineAssembler::Append(std::string_view text, long long nowMs) {
    if (text.empty()) return;
    m_buffer.append(text);
    m_lastArrivalMs = nowMs;
    DropRestOfReadingLine();
    if (m_buffer.size() > kMaxHeld) DropOldest();
}

void LineAssembler::Clear() {
    m_buffer.clear();
    m_inReadingLine = false;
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

// Up to the line's end or the next reading's marker, which stay.
void LineAssembler::DropRestOfReadingLine() {
    if (!m_inReadingLine) return;
    const std::size_t lineBreak = m_buffer.find_first_of("\r\n");
    const std::size_t cut = std::min(lineBreak, m_buffer.find(kReadingMarker));
    if (cut != std::string::npos) {
        m_buffer.erase(0, cut);
        m_inReadingLine = false;
        return;
    }
    // A marker may be arriving: keep what could be its start.
    std::size_t keep = std::min(m_buffer.size(), kReadingMarker.size() - 1);
    while (keep > 0 && m_buffer.compare(m_buffer.size() - keep, keep, kReadingMarker, 0, keep) != 0) --keep;
    m_buffer.erase(0, m_buffer.size() - keep);
}

std::size_t LineAssembler::LastBreakStart() const {
    const std::size_t last = m_buffer.find_last_of("\r\n");
    if (last == std::string::npos) return last;
    // CR LF is one line break; a lone CR may still be waiting for its LF.
    if (m_buffer[last] == '\n' && last > 0 && m_buffer[last - 1] == '\r') return last - 1;
    return last;
}

// The last line (with the line break it starts with, as it will be handed over) carries a reading
// whose value has all arrived.
std::size_t LineAssembler::ReadingReady() const {
    const std::size_t breakStart = LastBreakStart();
    const std::size_t from = breakStart == std::string::npos ? 0 : breakStart;
    const std::size_t end = ReadingEnd(std::string_view(m_buffer).substr(from));
    return end == std::string_view::npos ? 0 : from + end;
}

bool LineAssembler::HasTail() const {
    const std::size_t last = m_buffer.find_last_of("\r\n");
    return last == std::string::npos ? !m_buffer.empty() : last + 1 < m_buffer.size();
}

std::size_t LineAssembler::Ready(long long nowMs) const {
    if (HasTail()) {
        const std::size_t last = m_buffer.find_last_of("\r\n");
        const std::size_t tail = last == std::string::npos ? m_buffer.size() : m_buffer.size() - last - 1;
        if (nowMs - m_lastArrivalMs >= m_quietMs || tail >= kMaxTail) return m_buffer.size();
    }
    const std::size_t breakStart = LastBreakStart();
    return std::max(breakStart == std::string::npos ? 0 : breakStart, ReadingReady());
}

std::string LineAssembler::Take(long long nowMs) {
    const std::size_t count = Ready(nowMs);
    const bool beforeLineEnd =
        count > 0 && count == ReadingReady() &&
        (count == m_buffer.size() || (m_buffer[count] != '\r' && m_buffer[count] != '\n'));
    std::string text = m_buffer.substr(0, count);
    m_buffer.erase(0, count);
    m_inReadingLine = beforeLineEnd;
    DropRestOfReadingLine();
    return text;
}

}  // namespace tavo
