// The bytes of the fluorometer's port through the line assembler and the reading loop, while the
// analyst presses the action and the log timer ticks. The input is a run of commands: a byte whose
// top three bits choose what happens and whose low five bits give the length of the serial text
// that follows it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzProgram.h"
#include "acquisition/MeasurementSequence.h"
#include "acquisition/ReadingLog.h"
#include "acquisition/ReadingLoop.h"
#include "platform/LineAssembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavo::fuzz::FuzzProgram fuzz;
    tavo::Program& program = *fuzz.program;
    tavo::LineAssembler assembler;
    long long nowMs = 0;
    tavo::PressAction(program);  // "&Start": the port opens and the begin blank is read
    for (std::size_t at = 0; at < size && !program.ended;) {
        const std::uint8_t command = data[at++];
        const std::size_t length = std::min<std::size_t>(command & 0x1F, size - at);
        const std::string text(reinterpret_cast<const char*>(data + at), length);
        at += length;
        switch (command >> 5) {
            case 5:
                tavo::PressAction(program);
                break;
            case 6:
                if (fuzz.host.timerRunning) tavo::WriteLogLine(program);
                break;
            case 7:
                nowMs += tavo::LineAssembler::kQuietMs;  // a quiet port: a broken line is handed over
                break;
            default:
                assembler.Append(text, nowMs);
                break;
        }
        nowMs += 10;
        if (assembler.Ready(nowMs) > 0) fuzz.host.incoming += assembler.Take(nowMs);
        tavo::RunPass(program);
    }
    return 0;
}
