#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavo {

// Holds serial text until a reading in it is complete, so a reading split across two reads of the
// port is never handed over half-arrived, and one is handed over the moment the reader has all it
// takes (ReadingEnd), wherever the instrument puts its line breaks. Other text goes a whole line at
// a time: ready text ends before the last line break seen, which stays and starts the next
// delivery. After a reading handed over before its line ended, the rest of that line is dropped,
// as the reader would drop it with the reading's buffer. Text after the last line break that
// carries no complete reading (a broken line) is handed over once it has been quiet for the quiet
// time, or when it grows past kMaxTail. Text nobody takes (the reading loop idle while the
// instrument goes on sending) is kept up to kMaxHeld characters, its newest whole lines.
class LineAssembler {
public:
    static constexpr long long kQuietMs = 100;
    static constexpr std::size_t kMaxTail = 4096;
    static constexpr std::size_t kMaxHeld = 8192;

    explicit LineAssembler(long long quietMs = kQuietMs) : m_quietMs(quietMs) {}

    void Append(std::string_view text, long long nowMs);
    std::size_t Ready(long long nowMs) const;  // characters that can be taken now
    std::string Take(long long nowMs);
    // Text after the last line break waits for its end; it is due at DueMs().
    bool HasTail() const;
    long long DueMs() const { return m_lastArrivalMs + m_quietMs; }
    void Clear();

private:
    std::size_t LastBreakStart() const;  // npos when there is no line break
    std::size_t ReadingReady() const;    // 0 when the last line holds no complete reading
    void DropOldest();
    void DropRestOfReadingLine();

    std::string m_buffer;
    long long m_lastArrivalMs = 0;
    long long m_quietMs;
    bool m_inReadingLine = false;  // a reading went before its line ended: the rest is dropped
};

}  // namespace tavo
