#include "sim/InstrumentPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tavo::sim {

namespace {

std::string Describe(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool SetSerialLine(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
#ifdef CRTSCTS
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
#endif
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (cfsetispeed(&settings, B9600) != 0 || cfsetospeed(&settings, B9600) != 0) return false;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

std::unique_ptr<InstrumentPort> InstrumentPort::OpenPseudoTerminal(std::string& error) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        error = Describe("cannot open a pseudo-terminal");
        return nullptr;
    }
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
        error = Describe("cannot prepare the pseudo-terminal");
        close(master);
        return nullptr;
    }
    const std::string path = ptsname(master);
    // Raw on the reader's side: bytes arrive unchanged, no echo, no CR/LF translation. Closing the
    // slave again leaves the master hung up until a reader opens it, so nothing piles up meanwhile.
    const int slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0 || !MakeRaw(slave)) {
        error = Describe("cannot set " + path + " to raw mode");
        if (slave >= 0) close(slave);
        close(master);
        return nullptr;
    }
    close(slave);
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    return std::unique_ptr<InstrumentPort>(new InstrumentPort(master, path, true));
}

std::unique_ptr<InstrumentPort> InstrumentPort::OpenSerialDevice(const std::string& path,
                                                                 std::string& error) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = Describe("cannot open " + path);
        return nullptr;
    }
    if (!SetSerialLine(fd)) {
        error = Describe("cannot set " + path + " to 9600 8N1");
        close(fd);
        return nullptr;
    }
    tcflush(fd, TCIOFLUSH);
    return std::unique_ptr<InstrumentPort>(new InstrumentPort(fd, path, false));
}

InstrumentPort::InstrumentPort(int fd, std::string path, bool pseudoTerminal)
    : m_fd(fd), m_path(std::move(path)), m_pseudoTerminal(pseudoTerminal) {}

InstrumentPort::~InstrumentPort() {
    close(m_fd);
}

bool InstrumentPort::ReaderAttached() {
    if (!m_pseudoTerminal) return true;
    pollfd status{m_fd, POLLOUT, 0};
    if (poll(&status, 1, 0) < 0) return true;
    if ((status.revents & POLLHUP) == 0) return true;
    // Throw away what the last reader left unread, so the next one starts with fresh readings.
    tcflush(m_fd, TCIOFLUSH);
    return false;
}

WriteResult InstrumentPort::Write(std::string_view text) {
    if (!ReaderAttached()) return WriteResult::kNoReader;
    while (!text.empty()) {
        const ssize_t written = write(m_fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return WriteResult::kDropped;
            // EIO on a pseudo-terminal means the reader just went away.
            if (m_pseudoTerminal && errno == EIO) return WriteResult::kNoReader;
            return WriteResult::kFailed;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return WriteResult::kWritten;
}

void InstrumentPort::DiscardInput() {
    char buffer[512];
    while (read(m_fd, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace tavo::sim
