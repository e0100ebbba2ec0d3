#pragma once

#include <QTimer>

#include <string>

#include "common/Host.h"
#include "common/Paths.h"
#include "model/ModelStamp.h"
#include "platform/FluorometerPort.h"

namespace tavo {

struct Program;

// The parts of the Host that need no window system: the fluorometer port, the reading-loop
// and log timers, the clock and the text editor. Runs a pass of the reading loop whenever a
// reading arrives, and soon after anything else changed the models: then on a short timer for as
// long as the passes change something, have to wait (a question is open) or the port is closed,
// so an idle program sleeps. The windows (or a test) provide the rest.
class PlatformHost : public Host {
public:
    static constexpr int kPassIntervalMs = 100;
    // Passes that change something are followed at once this many times in a row, then at the
    // interval: a chain of steps settles without delay, a state that never settles costs little.
    static constexpr int kQuickPasses = 3;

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
    bool OpenSerial(const std::string& device, const std::string& settings, std::string& error) override;
    // The device given at the start (--serial, $TAVO_SERIAL) when there is one.
    std::string SerialDevice(const std::string& configured) const override;
    bool SerialIsOpen() const override { return m_port.IsOpen(); }
    int SerialBytesWaiting() override { return m_port.BytesWaiting(); }
    std::string SerialReadAll() override { return m_port.ReadAll(); }
    void CloseSerial() override { m_port.Close(); }
    DateTime Now() override;
    long long ClockMs() override;

    const PathMapper& Mapper() const { return m_mapper; }

    bool PassesScheduled() const { return m_passTimer.isActive(); }
    // Milliseconds until the next pass; -1 when none is scheduled.
    int NextPassInMs() const { return m_passTimer.isActive() ? m_passTimer.remainingTime() : -1; }

protected:
    // While true (the blocking pause repaints), timer ticks do nothing.
    void SetTimersHeld(bool held) { m_timersHeld = held; }
    // The models may have changed outside a pass (an event, a log line): stamp is their stamp
    // now. While the loop reads, a pass follows at once when they did.
    void NoticeChanges(const ModelStamp& stamp);
    // The models' stamp now: the one just taken when a pass or a tick asks for the refresh.
    ModelStamp StampNow() const;

private:
    void RunPassNow();
    void PassAgainSoon(bool changed);
    void RefreshWith(const ModelStamp& stamp);
    void LogTick();

    PathMapper m_mapper;
    std::string m_serialDevice;
    Program* m_program = nullptr;
    FluorometerPort m_port;
    QTimer m_passTimer;
    QTimer m_logTimer;
    ModelStamp m_passedStamp;  // the models as the last pass left them
    ModelStamp m_freshStamp;
    bool m_stampFresh = false;  // m_freshStamp is the models' stamp now
    int m_quickPasses = 0;      // passes in a row followed at once
    bool m_timersHeld = false;
    bool m_inTick = false;
};

}  // namespace tavo
