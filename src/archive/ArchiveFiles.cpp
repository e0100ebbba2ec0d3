#include "archive/ArchiveFiles.h"

#include <set>
#include <system_error>

#include "archive/ArchiveCache.h"
#include "archive/ArchiveText.h"
#include "archive/CruiseSection.h"
#include "archive/OdvFile.h"
#include "archive/QualityPage.h"
#include "archive/SeabassFile.h"
#include "common/Cp1252.h"
#include "common/Text.h"
#include "cruisedb/CruiseCalibrations.h"
#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/StoredText.h"
#include "cruisedb/QualityRows.h"
#include "station/WriteRetry.h"

namespace tavo {
namespace {

constexpr const char* kArchiveTitle = "Archive files";

void ToUtf8(std::string& text) {
    if (!IsUtf8(text)) text = Cp1252ToUtf8(text);
}

std::string CalibrationName(const CruiseCalibration& c) {
    return c.sheetFile.empty() ? c.cruise + "_" + c.procNumber + ".cal" : c.sheetFile;
}

std::string Compact(const std::string& date) {
    std::string digits;
    for (const char c : date.substr(0, 10))
        if (c != '-') digits += c;
    return digits;
}

// A finalized cruise's files name the calibrations its final values came from, in place of
// archive.cfg's.
void NameFinalCalibrations(ArchiveSettings& settings, const std::filesystem::path& database,
                           const std::string& cruise) {
    std::optional<FinalCalibrations> finals;
    try {
        sql::Database db(database, sql::Database::Mode::ReadOnly);
        db.Execute("PRAGMA busy_timeout = 1000");
        finals = ReadFinalCalibrations(db, StoredText(Trim(cruise)));
    } catch (const sql::Error&) {
        return;  // said with the samples, which read the same database
    }
    if (!finals) return;
    const CruiseCalibration& pre = finals->pre;
    const CruiseCalibration& post = finals->post;
    settings.calibrationFiles = CalibrationName(pre) + "," + CalibrationName(post);
    settings.calibrationDate = Compact(pre.calibrationDate.empty() ? pre.When() : pre.calibrationDate);
    settings.calibrationNotes = {
        "final values: F and tau the " +
        std::string(finals->method == "interpolated" ? "interpolation in time" : "mean") + " of the calibrations " +
        CalibrationName(pre) + " (" + pre.When() + ") and " + CalibrationName(post) + " (" + post.When() +
        "), records " + std::to_string(pre.id) + " and " + std::to_string(post.id) + " of the cruise database"};
}

}  // namespace

std::optional<ArchiveKind> ArchiveKindNamed(std::string_view word) {
    if (word == "seabass") return ArchiveKind::Seabass;
    if (word == "odv") return ArchiveKind::Odv;
    if (word == "section") return ArchiveKind::Section;
    return std::nullopt;
}

ArchiveFile BuildArchiveFile(ArchiveKind kind, const CruiseFileInput& in) {
    const std::string cruise = Cp1252ToUtf8(in.cruise);
    switch (kind) {
        case ArchiveKind::Seabass: {
            SeabassFile file = SeabassPigmentFile(in.casts, cruise, in.settings, in.limits, in.parts);
            return {file.name, std::move(file.lines), std::move(file.naSettings)};
        }
        case ArchiveKind::Odv:
            return {OdvFileName(cruise), OdvSpreadsheetLines(in.casts, cruise, in.limits, in.parts), {}};
        case ArchiveKind::Section:
            break;
    }
    return {CruiseSectionFileName(cruise), CruiseSectionHtml(in.casts, cruise, in.labRuns, in.parts), {}};
}

ArchiveFile BuildArchiveFile(ArchiveKind kind, const std::vector<CruiseSample>& samples,
                             const std::string& programCruise, const ArchiveSettings& settings,
                             const DetectionLimits& limits, int labRuns) {
    CastParts parts;
    const std::vector<CruiseCast> casts = CastsOf(samples);
    return BuildArchiveFile(kind, CruiseFileInput{casts, programCruise, settings, limits, labRuns, parts});
}

DetectionLimits CruiseDetectionLimits(const std::filesystem::path& database, const std::string& cruise) {
    // The calibration's limit is of chlorophyll a in extract, from its blanks: in water by the
    // cruise's volumes; phaeopigment has none of its own. Unreadable: said with the samples.
    return {CruiseDetectionLimitInWater(database, cruise), std::nullopt};
}

std::vector<CruiseSample> ArchiveSamples(const std::filesystem::path& database, const std::string& cruise,
                                         std::string* why, int* labRuns) {
    std::vector<CruiseSample> samples = ReadCruiseSamples(database, cruise, why);
    // A lab or calibration run has no cast, position or time: it is no part of an archive file.
    std::set<std::string> lab;
    for (const CruiseSample& s : samples)
        if (s.labRun) lab.insert(s.procNumber);
    if (labRuns) *labRuns = static_cast<int>(lab.size());
    std::erase_if(samples, [](const CruiseSample& s) { return s.labRun; });
    return samples;
}

ArchiveSettings CruiseArchiveSettings(const TextFiles& files, const std::filesystem::path& database,
                                      const std::string& cruise, bool* created) {
    ArchiveSettings settings = LoadArchiveSettings(files, created);
    NameFinalCalibrations(settings, database, cruise);
    return settings;
}

ArchiveSettings LoadArchiveSettings(const TextFiles& files, bool* created) {
    if (created) *created = false;
    if (!files.FileExists(kArchiveSettingsPath)) {
        const bool written = files.WriteLines(kArchiveSettingsPath, ArchiveSettingsTemplate());
        if (created) *created = written;
        return {};
    }
    const auto lines = files.ReadLines(kArchiveSettingsPath);
    if (!lines) return {};
    std::vector<std::string> utf8 = *lines;
    for (std::string& line : utf8) ToUtf8(line);
    return ParseArchiveSettings(utf8);
}

std::string NaSettingsNotice(const std::vector<std::string>& naSettings, const std::string& settingsPath) {
    if (naSettings.empty()) return "";
    std::string keys;
    for (std::size_t i = 0; i < naSettings.size(); ++i)
        keys += (i == 0 ? "" : i + 1 == naSettings.size() ? " and " : ", ") + naSettings[i];
    return std::string(naSettings.size() == 1 ? "The SeaBASS header value " : "The SeaBASS header values ") +
           keys + (naSettings.size() == 1 ? " is still NA: fill it in " : " are still NA: fill them in ") +
           settingsPath + ".";
}

const std::vector<FileOfSave>& FilesOfSave() {
    static const std::vector<FileOfSave> files = {
        [](const CruiseFileInput& in) { return BuildArchiveFile(ArchiveKind::Seabass, in); },
        [](const CruiseFileInput& in) { return BuildArchiveFile(ArchiveKind::Odv, in); },
        [](const CruiseFileInput& in) { return BuildArchiveFile(ArchiveKind::Section, in); },
    };
    return files;
}

bool WriteArchiveFilesOfSave(Program& program, std::vector<std::string>* notWritten) {
    const std::filesystem::path database = CruiseDatabasePath(program);
    std::error_code code;
    if (!std::filesystem::exists(database, code)) return true;  // the database's own notice said why
    std::string cruise = Trim(program.shared.CruiseCode);
    if (cruise.empty()) cruise = Trim(ConfigValue(program.configuration, 0, 30));
    if (!program.archiveCache) program.archiveCache = std::make_shared<ArchiveCache>();
    ArchiveCache& cache = *program.archiveCache;
    std::string why;
    if (!cache.Refresh(database, cruise, &why)) {
        if (!program.shared.ArchiveUnreadableSaid)
            Ask(program,
                "The archive files (SeaBASS, ODV, cruise section) cannot be written: the cruise database " +
                    database.string() + " cannot be read (" + why + ").",
                kArchiveTitle, Buttons::OK, Icon::Warning);
        program.shared.ArchiveUnreadableSaid = true;
        return true;
    }
    // The settings template is a file of the save like the others: a failed write asks.
    if (!program.files.FileExists(kArchiveSettingsPath))
        while (!program.files.WriteLines(kArchiveSettingsPath, ArchiveSettingsTemplate()))
            if (!AskToRetryWrite(program)) break;
    const ArchiveSettings settings = CruiseArchiveSettings(program.files, database, cruise);
    const DetectionLimits limits = CruiseDetectionLimits(database, cruise);
    const CruiseFileInput in{cache.Casts(), cruise, settings, limits, cache.LabRuns(), cache.Parts(), database};
    // All reach the disk under temporary names before the first is put in place. Each is made anew
    // (of the parts of the casts that did not change): a link at its name is replaced, never the
    // file it names.
    const TextFiles& files = program.files;
    std::vector<std::pair<std::string, std::vector<std::string>>> texts;
    std::vector<std::optional<PendingFile>> pending;
    for (const FileOfSave& make : FilesOfSave()) {
        ArchiveFile file = make(in);
        texts.emplace_back(program.shared.DataPath + file.name, std::move(file.lines));
        pending.push_back(files.PrepareLines(texts.back().first, texts.back().second, AtLink::ReplaceLink));
        while (!pending.back() && AskToRetryWrite(program))
            pending.back() = files.PrepareLines(texts.back().first, texts.back().second, AtLink::ReplaceLink);
    }
    cache.Parts().ForgetUnused();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        while (pending[i] && !files.PutInPlace(*pending[i])) {
            files.Discard(*pending[i]);
            pending[i].reset();
            while (!pending[i] && AskToRetryWrite(program))
                pending[i] = files.PrepareLines(texts[i].first, texts[i].second, AtLink::ReplaceLink);
        }
        if (!pending[i] && notWritten) notWritten->push_back(texts[i].first);
    }
    return true;
}

bool WriteQualityPageOfSave(Program& program, const std::vector<std::string>& procNumbers,
                            std::vector<std::string>* notWritten, std::vector<std::string>* notices) {
    const std::filesystem::path database = CruiseDatabasePath(program);
    std::error_code code;
    if (!std::filesystem::exists(database, code)) return true;  // the database's own notice said why
    std::string cruise = Trim(program.shared.CruiseCode);
    if (cruise.empty()) cruise = Trim(ConfigValue(program.configuration, 0, 30));
    std::string why;
    const QualityRows rows = ReadQualityRows(database, cruise, &why);
    if (!why.empty()) return true;  // said once with the archive files, which read the same database
    if (notices)
        for (const std::string& number : procNumbers) notices->push_back(StationQualityNotice(rows, number));
    const std::string path = program.shared.DataPath + QualityPageFileName(cruise);
    const std::vector<std::string> lines = QualityPageHtml(rows, cruise);
    // Made anew at every save like the archive files: a link at its name is replaced.
    while (!program.files.WriteLines(path, lines, AtLink::ReplaceLink))
        if (!AskToRetryWrite(program)) {
            if (notWritten) notWritten->push_back(path);
            break;
        }
    return true;
}

}  // namespace tavo
