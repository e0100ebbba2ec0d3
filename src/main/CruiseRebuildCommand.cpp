#include "main/CruiseRebuildCommand.h"

#include <string>

#include "common/Host.h"
#include "common/Text.h"
#include "model/Configuration.h"
#include "model/Program.h"
#include "output/CruiseRebuild.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

constexpr int kBarWidth = 30;

// The rebuild asks nothing and shows no window.
class QuietHost : public Host {
public:
    Answer MessageBox(const std::string&, const std::string&, Buttons buttons, Icon) override {
        return buttons == Buttons::OK ? Answer::OK : Answer::Cancel;
    }
    std::string OpenFileDialog(const std::string&, const std::string&) override { return {}; }
    bool SelectPrinter() override { return false; }
    void PrinterFont(const std::string&, int) override {}
    void PrintLine(const std::string&) override {}
    void EndDocument() override {}
    void StartEditor(const std::string&) override {}
    void Pause(int) override {}
    void StartLogTimer(int) override {}
    void StopLogTimer() override {}
    bool LogTimerRunning() const override { return false; }
    bool OpenSerial(int, const std::string&, std::string& error) override {
        error = "no port";
        return false;
    }
    bool SerialIsOpen() const override { return false; }
    int SerialBytesWaiting() override { return 0; }
    std::string SerialReadAll() override { return {}; }
    void CloseSerial() override {}
    DateTime Now() override { return {}; }
    void ShowWindow(const std::string&) override {}
    void HideWindow(const std::string&) override {}
    void RaiseWindow(const std::string&) override {}
    void Refresh() override {}
    void Quit(int) override {}
};

void Bar(std::ostream& out, int done, int total) {
    const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
    out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << done << " of " << total
        << " stations" << std::flush;
}

}  // namespace

int RunCruiseRebuild(const PathMapper& mapper, std::ostream& out) {
    QuietHost host;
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
    return 0;
}

}  // namespace tavo
