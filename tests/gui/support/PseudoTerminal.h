#pragma once

#include <string>

namespace tavo::testing {

// A pseudo-terminal standing in for the fluorometer's serial line: the program opens Device(),
// the test writes the instrument's text into the other end.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsOpen() const { return m_master >= 0; }
    const std::string& Device() const { return m_device; }
    bool Write(const std::string& text);

private:
    int m_master = -1;
    std::string m_device;
};

}  // namespace tavo::testing
