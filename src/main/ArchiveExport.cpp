#include "main/ArchiveExport.h"

#include <ostream>
#include <set>
#include <system_error>

#include "archive/ArchiveFiles.h"
#include "archive/ArchiveText.h"
#include "archive/QualityPage.h"
#include "common/ProgramHome.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/QualityRows.h"
#include "cruisedb/QualitySchema.h"
#include "cruisedb/StoredText.h"
#include "headless/HeadlessHost.h"
#include "model/Program.h"
#include "station/StationFiles.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

// The quality page judged anew from the database (a database no save has judged yet gets its
// checks first), then written from its views.
int ExportQualityPage(Program& program, const fs::path& database, const std::string& cruise,
                      const std::string& folder, std::ostream& out, std::ostream& err) {
    try {
        const auto db = OpenCruiseDatabase(database);
        sql::Transaction transaction(*db);
        RefreshQualityChecks(*db, StoredText(cruise));
        transaction.Commit();
    } catch (const sql::Error& error) {
        err << "tavo: the cruise database " << database.string() << " cannot be judged (" << error.what() << ").\n";
        return 1;
    }
    std::string why;
    const QualityRows rows = ReadQualityRows(database, cruise, &why);
    if (!why.empty()) {
        err << "tavo: the cruise database " << database.string() << " cannot be read (" << why << ").\n";
        return 1;
    }
    const std::string path = folder + QualityPageFileName(cruise);
    if (!program.files.WriteLines(path, QualityPageHtml(rows, cruise))) {
        err << "tavo: " << program.files.NativePath(path) << " cannot be written.\n";
        return 1;
    }
    out << "Wrote " << program.files.NativePath(path) << ": " << QualitySummary(FindingsOf(rows)) << "\n";
    return 0;
}

}  // namespace

int RunArchiveExport(const std::string& kindWord, const std::string& homeOption,
                     const std::string& drivesOption, const std::string& outFolder, std::ostream& out,
                     std::ostream& err) {
    const auto kind = ArchiveKindNamed(kindWord);
    const bool quality = kindWord == "qc";
    if (!kind && !quality) {
        err << "tavo: --export takes seabass, odv, section or qc, not \"" << kindWord << "\"\n";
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
    // A folder cut to the characters read is another folder: the program works in none of them.
    if (const std::string overlong = OverlongFolderText(program.configuration); !overlong.empty()) {
        err << "tavo: " << kOverlongFolderTitle << ": " << overlong << "\n";
        return 1;
    }
    const std::string cruise = Trim(ConfigValue(program.configuration, 0, 30));
    const fs::path database = CruiseDatabasePath(program);
    std::error_code code;
    if (!fs::exists(database, code)) {
        err << "tavo: there is no cruise database " << database.string()
            << " yet; each station save writes it.\n";
        return 1;
    }
    std::string folder = ConfiguredDataPath(program);
    if (!outFolder.empty()) {
        fs::create_directories(fs::absolute(outFolder), code);
        folder = fs::absolute(outFolder).string() + "/";
    }
    if (quality) return ExportQualityPage(program, database, cruise, folder, out, err);
    int labRuns = 0;
    const std::vector<CruiseSample> samples = ArchiveSamples(database, cruise, &why, &labRuns);
    if (!why.empty()) {
        err << "tavo: the cruise database " << database.string() << " cannot be read (" << why << ").\n";
        return 1;
    }
    bool created = false;
    const ArchiveSettings settings = CruiseArchiveSettings(program.files, database, cruise, &created);
    const std::string settingsPath = program.files.NativePath(kArchiveSettingsPath);
    if (created) out << "Wrote " << settingsPath << " for the SeaBASS header values that only people know.\n";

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
