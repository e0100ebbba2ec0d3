#pragma once

#include "common/FileCalls.h"

namespace tavo {

// The machine's file calls, with the disk trouble a script asks for: from the first-th data
// write on, count writes fail (a disk that is full or a share that is gone for a while).
class ScriptFileCalls : public FileCalls {
public:
    void FailWrites(long first, long count) {
        m_failFrom = m_writes + first;
        m_failTo = m_failFrom + count;
    }
    void Heal() { m_failFrom = m_failTo = 0; }

    std::int64_t Write(int descriptor, const char* data, std::size_t size) override {
        const long write = ++m_writes;
        if (write >= m_failFrom && write < m_failTo) return -1;
        return FileCalls::Write(descriptor, data, size);
    }

private:
    long m_writes = 0;
    long m_failFrom = 0;
    long m_failTo = 0;
};

}  // namespace tavo
