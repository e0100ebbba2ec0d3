#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavo {

// Holds serial text until its line is complete, so a reading split across two reads of the port
// is never handed over half-arrived. Ready text ends before the last line break seen; that line
// break stays and starts the next delivery. Text after the last line break (an instrument that
// puts the break first, or a broken line) is handed over once the line has been quiet for
// kQuietMs, or when it grows past kMaxTail. Text nobody takes (the reading loop idle while the
// instrument goes on sending) is kept up to kMaxHeld characters, its newest whole lines.
class LineAssembler {
public:
    static constexpr long long kQuietMs = 100;
    static constexpr std::size_t kMaxTail = 4096;
    static constexpr std::size_t kMaxHeld = 8192;

    void Append(std::string_view text, long long nowMs);
    std::size_t Ready(long long nowMs) const;  // characters that can be taken now
    std::string Take(long long nowMs);
    // Text after the last line break waits for its end; it is due at DueMs().
    bool HasTail() const;
    long long DueMs() const { return m_lastArrivalMs + kQuietMs; }
    void Clear() { m_buffer.clear(); }

private:
    std::size_t LastBreakStart() const;  // npos when there is no line break
    void DropOldest();

    std::string m_buffer;
    long long m_lastArrivalMs = 0;
};

}  // namespace tavo
