#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tavo::sim {

enum class WriteResult {
    kWritten,
    kNoReader,  // nobody has the pseudo-terminal open: the text is dropped
    kDropped,   // the line is full (the reader is not reading): the text is dropped
    kFailed,    // the device reported an error; errno tells which
};

// The instrument's end of the line: the master side of a new pseudo-terminal, or a serial device.
class InstrumentPort {
public:
    // Opens a pseudo-terminal whose reader side is in raw mode; nullptr and error on failure.
    static std::unique_ptr<InstrumentPort> OpenPseudoTerminal(std::string& error);
    // Opens a serial device at 9600 baud, 8 data bits, no parity, 1 stop bit, raw.
    static std::unique_ptr<InstrumentPort> OpenSerialDevice(const std::string& path, std::string& error);

    ~InstrumentPort();
    InstrumentPort(const InstrumentPort&) = delete;
    InstrumentPort& operator=(const InstrumentPort&) = delete;

    // The path a reader opens: the pseudo-terminal's slave, or the device.
    const std::string& Path() const { return m_path; }

    // Never blocks; text that cannot go out now is dropped, as on a real line nobody listens to.
    WriteResult Write(std::string_view text);
    // The instrument ignores what it is sent; read it away so the line never fills up.
    void DiscardInput();
    // Whether a program has the line open; always true for a serial device, which cannot tell.
    bool ReaderAttached();

private:
    InstrumentPort(int fd, std::string path, bool pseudoTerminal);

    int m_fd;
    std::string m_path;
    bool m_pseudoTerminal;
};

}  // namespace tavo::sim
