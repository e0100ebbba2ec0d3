#include "acquisition/StandardReadLog.h"

#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "station/StationFiles.h"
#include "station/WriteRetry.h"

namespace tavo {
namespace {

constexpr std::string_view kUnableToSave = "Unable to save read to file!";

// The final part of the file name; "" when the mode keeps no standards file.
std::string SuffixFor(const Program& program, std::string_view which) {
    const std::string& mode = program.run.RunMode;
    if (mode == kModeBlank) return "blk";
    if (mode == kModeStandard) return "std";
    if (mode == kModeCopros || mode == kModeSample) {
        if (which == kFirstCopro) return program.shared.LowCoproId;
        if (which == kSecondCopro) return program.shared.HighCoproId;
    }
    return {};
}

}  // namespace

void AppendStandardRead(Program& program, const std::string& value, std::string_view which) {
    const std::string suffix = SuffixFor(program, which);
    if (suffix.empty()) return;
    const std::string path = StandardReadFile(program, suffix);
    while (!program.files.AppendLine(path, value)) {
        SetInstruction(program, kUnableToSave);
        if (!AskToRetryWrite(program)) return;
    }
}

}  // namespace tavo
