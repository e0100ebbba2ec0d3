#include "acquisition/ReadingLoop.h"

#include "acquisition/Evaluation.h"
#include "acquisition/FluorometerReader.h"
#include "common/Formats.h"
#include "common/NumberOf.h"
#include "model/AquireScreen.h"
#include "model/Configuration.h"
#include "model/RunSteps.h"

namespace tavo {
namespace {

constexpr int kOffscaleLimitWidth = 6;

class PassGuard {
public:
    explicit PassGuard(ReaderState& reader) : m_reader(reader) { m_reader.passRunning = true; }
    ~PassGuard() { m_reader.passRunning = false; }
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;

private:
    ReaderState& m_reader;
};

std::string PortName(const Program& program) {
    return "CommPort" + std::to_string(ConfiguredPortNumber(program));
}

void TellPortLost(Program& program) {
    Ask(program,
        PortName(program) +
            " stopped talking: the fluorometer's serial connection is gone. Everything read so far is "
            "logged; "
            "reading goes on by itself once the connection is back.",
        "Fluorometer connection lost", Buttons::OK, Icon::Warning);
}

void TellPortNotTalking(Program& program, const std::string& error) {
    Ask(program,
        PortName(program) + " is not talking (" + error +
            "). Check the fluorometer, its cable and the port settings; reading starts by itself once the "
            "port "
            "answers.",
        "Fluorometer not talking", Buttons::OK, Icon::Warning);
}

// The port is open for this pass: a device gone since the last pass is reported once, and a closed
// port is opened again, quietly unless the analyst has not heard of the trouble yet.
bool PortReady(Program& program) {
    Host& host = program.host;
    ReaderState& reader = program.reader;
    if (host.SerialIsOpen()) {
        reader.portWasOpen = true;
        return true;
    }
    if (reader.portWasOpen) {
        reader.portWasOpen = false;
        if (!reader.portTroubleTold) {
            reader.portTroubleTold = true;
            TellPortLost(program);
        }
    }
    std::string error;
    if (host.OpenSerial(ConfiguredPortNumber(program), ConfigValue(program.configuration, 10, 30), error)) {
        reader.portWasOpen = true;
        reader.portTroubleTold = false;
        // Readings from before the gap are not averaged with the ones after it.
        ResetReadings(program);
        return true;
    }
    if (!reader.portTroubleTold) {
        reader.portTroubleTold = true;
        TellPortNotTalking(program, error);
    }
    return false;
}

void TellRingLength(Program& program) {
    ReaderState& reader = program.reader;
    if (RingLength(reader) == reader.ReadsToAverage || reader.ringLengthToldFor == reader.ReadsToAverage)
        return;
    reader.ringLengthToldFor = reader.ReadsToAverage;
    Ask(program,
        "Number of Reads to average (configuration line 13) is " + std::to_string(reader.ReadsToAverage) +
            "; from 2 to 20 reads can be averaged, so " + std::to_string(RingLength(reader)) + " are.",
        "Number of Reads to average", Buttons::OK, Icon::Warning);
}

void ReadPort(Program& program) {
    if (!PortReady(program)) return;
    Host& host = program.host;
    if (host.SerialBytesWaiting() > 0) ReceiveText(program, host.SerialReadAll());
}

}  // namespace

void RunReadingLoop(Program& program) {
    ReaderState& reader = program.reader;
    reader.loopRunning = true;
    FitRing(reader);
    reader.ReadCount = 0;
    reader.RingIndex = 0;
    program.run.AwaitingRa = false;
    reader.RunningSd = 0.0;
    reader.OffscaleLimit =
        static_cast<float>(NumberOf(ConfigValue(program.configuration, 33, kOffscaleLimitWidth)));
    TellRingLength(program);
}

void RunPass(Program& program) {
    ReaderState& reader = program.reader;
    if (!reader.loopRunning || program.modalDepth > 0 || reader.passRunning || program.run.paused ||
        program.ended)
        return;
    const PassGuard guard(reader);
    if (RunStep(program) == kStepStart) {
        reader.loopRunning = false;
        return;
    }
    ReadPort(program);
    program.screens.frmAquire.At("txtStats", 0).text =
        Format(static_cast<double>(reader.ReadCount), fmt::kCounter);
    SetReadingInstructions(program);
    if (!AutoreadBox(program).checked) return;
    if (RunStep(program) == kStepReadingRa) GuardRaAboveRb(program);
    EvaluateReading(program);
}

}  // namespace tavo
