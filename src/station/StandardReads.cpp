#include "station/StandardReads.h"

#include "common/Formats.h"
#include "common/NumberOf.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

constexpr std::string_view kNoAverage = "0.000";

}  // namespace

std::string AverageStandardReads(const Program& program, std::string_view suffix) {
    const auto lines = program.files.ReadLines(StandardReadFile(program, suffix));
    if (!lines) return std::string(kNoAverage);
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
