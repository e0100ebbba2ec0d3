#include "main/ArchiveExport.h"

#include <ostream>
#include <set>
#include <system_error>

#include "archive/ArchiveFiles.h"
#include "archive/ArchiveText.h"
#include "common/ProgramHome.h"
#include "common/Text.h"
#include "cruisedb/CruiseDatabase.h"
#include "headless/HeadlessHost.h"
#include "model/Program.h"
#include "station/StationFiles.h"

namespace fs = std::filesystem;

namespace tavo {

int RunArchiveExport(const std::string& kindWord, const std::string& homeOption,
                     const std::string& drivesOption, const std::string& outFolder, std::ostream& out,
                     std::ostream& err) {
    const auto kind = ArchiveKindNamed(kindWord);
    if (!kind) {
        err << "tavo: --export takes seabass, odv or section, not \"" << kindWord << "\"\n";
        return 2;
    }
    const fs::path home = ResolveHome(homeOption);
    HeadlessHost host([](const std::string&) {}, [](const std::string&) {});
    Program program(host, TextFiles(PathMapper(home, ResolveDrives(drivesOption, home))));
    std::string why;
    const auto cfg = program.files.ReadLines("c:\\tavo\\tavo.cfg", &why);
    if (!cfg) {
        err << "tavo: " << (home / "tavo.cfg").string() << " cannot be read ("
            << (why.empty() ? "it is not there" : why)
            << "): the export takes the cruise and its data folder from it.\n";
        return 1;
    }
    for (std::size_t n = 0; n < cfg->size() && n < program.configuration.lines.size(); ++n)
        program.configuration.lines[n] = (*cfg)[n];
    const std::string cruise = Trim(ConfigValue(program.configuration, 0, 30));
    const fs::path database = CruiseDatabasePath(program);
    std::error_code code;
    if (!fs::exists(database, code)) {
        err << "tavo: there is no cruise database " << database.string()
            << " yet; each station save writes it.\n";
        return 1;
    }
    int labRuns = 0;
    const std::vector<CruiseSample> samples = ArchiveSamples(database, cruise, &why, &labRuns);
    if (!why.empty()) {
        err << "tavo: the cruise database " << database.string() << " cannot be read (" << why << ").\n";
        return 1;
    }
    bool created = false;
    const ArchiveSettings settings = LoadArchiveSettings(program.files, &created);
    const std::string settingsPath = program.files.NativePath(kArchiveSettingsPath);
    if (created) out << "Wrote " << settingsPath << " for the SeaBASS header values that only people know.\n";

    std::string folder = ConfiguredDataPath(program);
    if (!outFolder.empty()) {
        fs::create_directories(fs::absolute(outFolder), code);
        folder = fs::absolute(outFolder).string() + "/";
    }
    const ArchiveFile file =
        BuildArchiveFile(*kind, samples, cruise, settings, CruiseDetectionLimits(database, cruise), labRuns);
    const std::string path = folder + file.name;
    if (!program.files.WriteLines(path, file.lines, AtLink::ReplaceLink)) {
        err << "tavo: " << program.files.NativePath(path) << " cannot be written.\n";
        return 1;
    }
    std::set<std::pair<std::string, int>> casts;
    for (const CruiseSample& s : samples) casts.insert({s.procNumber, s.cast});
    out << "Wrote " << program.files.NativePath(path) << ": " << samples.size()
        << (samples.size() == 1 ? " sample of " : " samples of ") << casts.size()
        << (casts.size() == 1 ? " cast.\n" : " casts.\n");
    if (const std::string notice = NaSettingsNotice(file.naSettings, settingsPath); !notice.empty())
        out << notice << "\n";
    return 0;
}

}  // namespace tavo
