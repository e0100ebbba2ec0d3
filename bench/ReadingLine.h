#pragma once

// The instrument's end of a pseudo-terminal, written by the benchmark itself, and the windows of
// the program reading from it at a station.

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "acquisition/MeasurementSequence.h"
#include "gui/GuiHost.h"
#include "gui/GuiSession.h"
#include "support/ProgramAtStation.h"

namespace tavo::bench {

class PseudoTerminal {
public:
    PseudoTerminal() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        m_device = ptsname(m_master);
        // Raw on the reader's side, so bytes arrive as written.
        const int slave = open(m_device.c_str(), O_RDWR | O_NOCTTY);
        termios settings{};
        if (slave >= 0 && tcgetattr(slave, &settings) == 0) {
            cfmakeraw(&settings);
            tcsetattr(slave, TCSANOW, &settings);
        }
        if (slave >= 0) close(slave);
    }
    ~PseudoTerminal() {
        if (m_master >= 0) close(m_master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& Device() const { return m_device; }
    bool Write(const std::string& text) {
        return write(m_master, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

private:
    int m_master = -1;
    std::string m_device;
};

// Where the instrument puts its line break: after the value, or before the next one.
enum class LineBreak { Last, First };

inline std::string Reading(int i, LineBreak lineBreak) {
    char text[32];
    std::snprintf(text, sizeof text, lineBreak == LineBreak::Last ? "RAW) =%7.3f\r\n" : "\r\nRAW) =%7.3f",
                  1.0 + 0.001 * i);
    return text;
}

// The windows at a station on the pseudo-terminal, its first reading step started; null, with the
// benchmark skipped, when there is no terminal or the station did not come up.
inline std::unique_ptr<GuiSession> WindowsReading(benchmark::State& state, const QTemporaryDir& home,
                                                  const PseudoTerminal& line) {
    if (line.Device().empty()) {
        state.SkipWithError("no pseudo-terminal");
        return nullptr;
    }
    const std::filesystem::path folder = home.path().toStdString();
    auto session =
        std::make_unique<GuiSession>(WindowOptions{testing::HomeMapper(folder), line.Device(), {}});
    std::string error;
    if (!testing::OpenStation(session->State(), {folder, line.Device(), 10, 1}, error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    session->Host().Dispatch([&] { PressAction(session->State()); });
    return session;
}

}  // namespace tavo::bench
