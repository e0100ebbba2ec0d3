#include "output/ResultLog.h"

#include "common/Text.h"
#include "station/WriteRetry.h"

namespace tavo {
namespace {

constexpr std::array<int, 11> kWidths = {4, 6, 6, 6, 5, 8, 8, 8, 7, 7, 5};

}  // namespace

std::string ResultLogLine(const ResultTexts& texts) {
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i) AppendField(line, texts[i], kWidths[i]);
    return line;
}

void AppendResultLine(Program& program, const std::string& line) {
    const std::string& path = program.station.BackupResultLog;
    for (;;) {
        const bool written = program.files.FileExists(path)
                                 ? program.files.AppendLine(path, line)
                                 : program.files.AppendLines(path, {std::string(kResultLogHeader),
                                                                    std::string(kResultLogRule), line});
        if (written || !AskToRetryWrite(program)) return;
    }
}

}  // namespace tavo
