#include "acquisition/ReadingLoop.h"

#include <algorithm>

#include "acquisition/Evaluation.h"
#include "acquisition/FluorometerReader.h"
#include "common/Formats.h"
#include "common/NumberOf.h"
#include "common/Text.h"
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

void TellPortLost(Program& program) {
    Ask(program,
        FluorometerPortName(program) +
            " stopped talking: the fluorometer's serial connection is gone. Everything read so far is "
            "logged; "
            "reading goes on by itself once the connection is back.",
        "Fluorometer connection lost", Buttons::OK, Icon::Warning);
}

void TellPortNotTalking(Program& program, const std::string& error) {
    Ask(program,
        FluorometerPortName(program) + " is not talking. " + Sentence(error) +
            " Check the fluorometer, its cable and the port settings; reading starts by itself once the "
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
    if (host.OpenSerial(FluorometerDevice(program), ConfigValue(program.configuration, 10, 30), error)) {
        NotePortOpened(program);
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

// Steps that wait for readings: a silent port leaves them where they are.
bool AwaitsReadings(std::string_view step) {
    return StartsWith(step, "Read") || StartsWith(step, "Save") || step == kStepAcidify ||
           step == kStepAcidified;
}

std::string SilenceNotice(const Program& program) {
    return "No reading from " + FluorometerPortName(program) + " for more than " +
           std::to_string(kSilentPortMs / 1000) +
           " seconds: is the fluorometer on and its cable in, and is this its port (configuration "
           "line 9)?";
}

// An open port that sends nothing is said in the instructions, without a question that would stop
// the run; the instructions come back with the next reading. A closed port has its own message.
void ShowSilence(Program& program) {
    ReaderState& reader = program.reader;
    Control& instructions = Instructions(program);
    const bool silent =
        program.host.SerialIsOpen() && PortSilent(program) && AwaitsReadings(RunStep(program));
    if (silent) {
        const std::string notice = SilenceNotice(program);
        if (!reader.silenceShown) reader.textBeforeSilence = instructions.text;
        reader.silenceShown = true;
        instructions.text = notice;
        return;
    }
    if (!reader.silenceShown) return;
    reader.silenceShown = false;
    // Unless the step has put its own text there meanwhile.
    if (instructions.text == SilenceNotice(program)) instructions.text = reader.textBeforeSilence;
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
        ShowSilence(program);  // the notice goes with the reading
        return;
    }
    ReadPort(program);
    program.screens.frmAquire.At("txtStats", 0).text =
        Format(static_cast<double>(reader.ReadCount), fmt::kCounter);
    SetReadingInstructions(program);
    ShowSilence(program);
    if (!AutoreadBox(program).checked) return;
    if (RunStep(program) == kStepReadingRa) GuardRaAboveRb(program);
    EvaluateReading(program);
}

long long MsUntilSilenceNotice(Program& program) {
    const ReaderState& reader = program.reader;
    // A pass could not run now; whatever lets it run again brings a pass of its own.
    if (!reader.loopRunning || reader.silenceShown || program.run.paused || program.modalDepth > 0 ||
        program.ended || !program.host.SerialIsOpen() || !AwaitsReadings(RunStep(program)))
        return -1;
    return std::max(0LL, reader.quietSinceMs + kSilentPortMs + 1 - program.host.ClockMs());
}

}  // namespace tavo
