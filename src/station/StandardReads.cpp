#include "station/StandardReads.h"

#include "common/Formats.h"
#include "common/NumberOf.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

constexpr std::string_view kNoAverage = "0.000";

void ReportUnreadable(Program& program, const std::string& path, const std::string& why) {
    Ask(program,
        path + " is there but cannot be read (" + why + "). Its average shows as " + std::string(kNoAverage) +
            ": make the file readable, then load the station again.",
        std::string(kStandardsUnreadableTitle), Buttons::OK, Icon::Critical);
}

}  // namespace

std::string AverageStandardReads(Program& program, std::string_view suffix) {
    const std::string path = StandardReadFile(program, suffix);
    std::string why;
    const auto lines = program.files.ReadLines(path, &why);
    if (!lines) {
        if (program.files.FileExists(path)) ReportUnreadable(program, path, why);
        return std::string(kNoAverage);
    }
    float sum = 0.0f;
    int count = 0;
    for (const std::string& line : *lines) {
        if (line.size() < 2) continue;
        sum += static_cast<float>(NumberOf(line));
        ++count;
    }
    if (count == 0) return std::string(kNoAverage);
    return Format(sum / static_cast<float>(count), fmt::kAverage);
}

}  // namespace tavo
