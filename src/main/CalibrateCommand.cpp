#include "main/CalibrateCommand.h"

#include <ostream>

#include "calibration/CruiseFinalize.h"
#include "common/QuietHost.h"
#include "model/Configuration.h"
#include "model/Program.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

// The configuration of the program home into program; false, said on out, when there is none.
bool LoadHomeConfiguration(Program& program, std::ostream& out) {
    std::string why;
    const auto lines = program.files.ReadLines(kConfigurationPath, &why);
    if (!lines) {
        out << "tavo: " << program.files.NativePath(kConfigurationPath) << " cannot be read"
            << (why.empty() ? "" : " (" + why + ")") << ": the cruise and its data folder come from it\n";
        return false;
    }
    for (std::size_t i = 0; i < lines->size() && i < program.configuration.lines.size(); ++i)
        program.configuration.lines[i] = (*lines)[i];
    program.shared.CruiseCode = ConfigValue(program.configuration, 0, 30);
    program.shared.DataPath = WithBackslash(ConfigValue(program.configuration, 3, 30));
    program.shared.BackupDir = WithBackslash(ConfigValue(program.configuration, 5, 30));
    return true;
}

}  // namespace

int RunCalibrateCommand(const PathMapper& mapper, const CalibrateRequest& request, std::ostream& out) {
    QuietHost host;  // asks nothing: a failed write is said and ends the command
    Program program(host, TextFiles(mapper));
    if (!LoadHomeConfiguration(program, out)) return 1;
    const CalibrateOutcome outcome = CalibrateRun(program, request);
    for (const std::string& line : outcome.summary) out << line << "\n";
    if (!outcome.reportPath.empty())
        out << "Report: " << program.files.NativePath(outcome.reportPath) << "\n";
    if (!outcome.error.empty()) {
        out << "tavo: " << outcome.error << "\n";
        if (request.accept) out << "tavo: nothing was written; tavo.cfg is unchanged\n";
        return 1;
    }
    if (outcome.accepted)
        out << "Accepted: tavo.cfg line 7 F = " << outcome.result->configF << ", line 8 tau = "
            << outcome.result->configTau << " (the copy before is in "
            << program.files.NativePath(kConfigurationHistoryPrefix) << outcome.run->procNumber << ")\n";
    else
        out << "Not accepted (add --accept to write F and tau into tavo.cfg): tavo.cfg is unchanged\n";
    return 0;
}

int RunCruiseFinalizeCommand(const PathMapper& mapper, std::ostream& out) {
    QuietHost host;
    Program program(host, TextFiles(mapper));
    if (!LoadHomeConfiguration(program, out)) return 1;
    const bool interpolate = LoadCalibrationConfig(program.files).interpolateFinalValues;
    constexpr int kBarWidth = 30;
    const FinalizeOutcome outcome = FinalizeCruise(program, interpolate, [&out](int done, int total) {
        const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
        out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << done << " of " << total
            << " stations" << std::flush;
    });
    for (const std::string& line : outcome.lines) out << "\n" << line;
    out << "\n";
    if (!outcome.done) {
        out << "tavo: " << outcome.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace tavo
