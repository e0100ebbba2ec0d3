#include "main/CruiseRebuildCommand.h"

#include <string>

#include "common/QuietHost.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "model/Configuration.h"
#include "model/Program.h"
#include "output/CruiseRebuild.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

constexpr int kBarWidth = 30;

void Bar(std::ostream& out, int done, int total) {
    const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
    out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << done << " of " << total
        << " stations" << std::flush;
}

}  // namespace

int RunCruiseRebuild(const PathMapper& mapper, std::ostream& out) {
    QuietHost host;  // the rebuild asks nothing and shows no window
    Program program(host, TextFiles(mapper));
    std::string why;
    const auto lines = program.files.ReadLines(kConfigurationPath, &why);
    if (!lines) {
        out << "tavo: no cruise to rebuild: " << program.files.NativePath(kConfigurationPath)
            << " cannot be read" << (why.empty() ? "" : " (" + why + ")") << "\n";
        return 1;
    }
    for (std::size_t i = 0; i < lines->size() && i < program.configuration.lines.size(); ++i)
        program.configuration.lines[i] = (*lines)[i];
    if (const std::string overlong = OverlongFolderText(program.configuration); !overlong.empty()) {
        out << "tavo: " << kOverlongFolderTitle << ": " << overlong << "\n";
        return 1;
    }
    program.shared.CruiseCode = ConfigValue(program.configuration, 0, 30);
    program.shared.DataPath = WithBackslash(ConfigValue(program.configuration, 3, 30));
    program.shared.BackupDir = WithBackslash(ConfigValue(program.configuration, 5, 30));
    out << "Rebuilding the database of cruise " << program.shared.CruiseCode << " from "
        << program.files.NativePath(program.shared.DataPath) << "\n";
    const RebuildResult result =
        RebuildCruiseDatabase(program, [&out](int done, int total) { Bar(out, done, total); });
    out << "\n";
    if (!result.error.empty()) {
        out << "tavo: " << result.database << " could not be written: " << result.error << "\n";
        return 1;
    }
    out << "Rebuilt " << result.database << ": " << result.stations << " stations, " << result.samples
        << " samples. ";
    if (result.skipped.empty()) {
        out << "Skipped nothing.\n";
    } else {
        out << "Skipped " << result.skipped.size() << ":";
        for (std::size_t i = 0; i < result.skipped.size(); ++i)
            out << (i ? "," : "") << " " << result.skipped[i].file << " (" << result.skipped[i].why << ")";
        out << ".\n";
    }
    if (!result.incomplete.empty()) {
        out << "Incomplete " << result.incomplete.size() << ":";
        for (std::size_t i = 0; i < result.incomplete.size(); ++i)
            out << (i ? "," : "") << " " << result.incomplete[i].file << " (" << result.incomplete[i].why << ")";
        out << ". A save cut short wrote the station file but not its report: load and save "
            << (result.incomplete.size() == 1 ? "that station" : "those stations") << " again.\n";
        return 2;
    }
    return 0;
}

}  // namespace tavo
