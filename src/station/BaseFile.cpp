#include "station/BaseFile.h"

#include "common/Text.h"
#include "model/Configuration.h"
#include "model/StationTable.h"

namespace tavo {
namespace {

constexpr std::string_view kBlankValues = "0.0 0.0 0.0 0.0";
constexpr std::string_view kWriteFailedTitle = "Base file not written";

}  // namespace

bool IsProcessingNumber(std::string_view text) {
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::vector<std::string> BaseFileLines(const Program& program, const NewBaseFile& file) {
    const Configuration& cfg = program.configuration;
    std::vector<std::string> lines = {file.lineSta, ConfigValue(cfg, 6, 30), std::string(kBlankValues),
                                      std::string(kBlankValues)};
    const std::string gap = file.sampleCount.size() == 1 ? "   " : "  ";
    lines.push_back(file.procNumber + gap + file.sampleCount + " " + ConfigValue(cfg, 7, 30) + " " +
                    ConfigValue(cfg, 8, 30));
    const std::string volumes = ConfigValue(cfg, 18, 30) + " " + ConfigValue(cfg, 19, 30) + " ";
    for (long i = 1; i <= file.samples && i <= kMaxSamples; ++i) {
        const std::string bottle = PadText(std::to_string(file.startBottle + i - 1), 2, "L", "0");
        lines.push_back("2 " + bottle + "    3  " + volumes);
    }
    return lines;
}

bool WriteBaseFile(Program& program, const std::vector<std::string>& lines) {
    const std::string& path = program.station.BaseFilePath;
    while (!program.files.WriteLines(path, lines)) {
        const Answer answer =
            Ask(program,
                "Unable to write the base file " + path +
                    ".  Fix filepath or network connection then hit OK, Cancel returns to the form.",
                std::string(kWriteFailedTitle), Buttons::OKCancel, Icon::Warning);
        if (answer != Answer::OK) return false;
    }
    return true;
}

}  // namespace tavo
