#include "support/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace tavo::testing {

PseudoTerminal::PseudoTerminal() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || !ptsname(m_master)) {
        close(m_master);
        m_master = -1;
        return;
    }
    m_device = ptsname(m_master);
    // Keep the line raw, as a serial line is: no echo, no line editing, CR LF as sent.
    termios settings{};
    if (tcgetattr(m_master, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(m_master, TCSANOW, &settings);
    }
}

PseudoTerminal::~PseudoTerminal() {
    if (m_master >= 0) close(m_master);
}

bool PseudoTerminal::Write(const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(m_master, text.data() + written, text.size() - written);
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tavo::testing
