#pragma once

#include <QTimer>

#include <string>

#include "common/Host.h"
#include "common/Paths.h"
#include "platform/FluorometerPort.h"

namespace tavo {

struct Program;

// The parts of the Host that need no window system: the fluorometer port, the reading-loop
// and log timers, the clock and the text editor. Runs a pass of the reading loop whenever a
// line arrives and on a short timer; the windows (or a test) provide the rest.
class PlatformHost : public Host {
public:
    static constexpr int kPassIntervalMs = 100;

    // lineQuietMs: how long a broken line from the fluorometer waits for its end.
    PlatformHost(PathMapper mapper, std::string serialDevice,
                 long long lineQuietMs = LineAssembler::kQuietMs);
    ~PlatformHost() override;

    // The program whose passes and log lines the timers run; until then they do nothing.
    void Attach(Program& program);
    Program* AttachedProgram() const { return m_program; }

    void StartEditor(const std::string& path) override;
    void StartLogTimer(int intervalMs) override;
    void StopLogTimer() override { m_logTimer.stop(); }
    bool LogTimerRunning() const override { return m_logTimer.isActive(); }
    bool OpenSerial(int portNumber, const std::string& settings, std::string& error) override;
    bool SerialIsOpen() const override { return m_port.IsOpen(); }
    int SerialBytesWaiting() override { return m_port.BytesWaiting(); }
    std::string SerialReadAll() override { return m_port.ReadAll(); }
    void CloseSerial() override { m_port.Close(); }
    DateTime Now() override;
    long long ClockMs() override;

    const PathMapper& Mapper() const { return m_mapper; }

protected:
    // While true (the blocking pause repaints), timer ticks do nothing.
    void SetTimersHeld(bool held) { m_timersHeld = held; }

private:
    void RunPassNow();
    void LogTick();

    PathMapper m_mapper;
    std::string m_serialDevice;
    Program* m_program = nullptr;
    FluorometerPort m_port;
    QTimer m_passTimer;
    QTimer m_logTimer;
    bool m_timersHeld = false;
    bool m_inTick = false;
};

}  // namespace tavo
