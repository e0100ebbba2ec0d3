/*
 * Turns one CAL run and its sheet of standards into calibration factors, a report, a database
 * record and, on request, new values in tavo.cfg. Control runs straight down: check the number,
 * read the run and the sheet, merge the settings, compute, then write. A step that fails puts its
 * reason in the outcome and returns, so whatever was filled in before it stays there for the
 * caller. The report is written first, then the database, then the configuration, so a failure in
 * the first two leaves the configuration as it was.
 */
#include "calibration/CalibrateRun.h"

#include <cctype>

#include "calibration/CalibrationRecord.h"
#include "calibration/CalibrationReport.h"
#include "calibration/CalibrationRunFile.h"
#include "calibration/CalibrationSheetFile.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "cruisedb/CheckedVfs.h"
#include "cruisedb/CruiseCalibrations.h"
#include "cruisedb/CruiseDatabase.h"
#include "model/Configuration.h"

namespace tavo {
namespace {

constexpr int kDoorFactorLine = 7;
constexpr int kAcidRatioLine = 8;
constexpr int kFilteredVolumeLine = 18;
constexpr int kExtractionVolumeLine = 19;

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens the database anew for each call. Only sql::Error turns into false with its text in why;
// other exceptions pass on to the caller.
bool WriteRecord(Program& program, const CruiseCalibration& record, std::string& why) {
    try {
        const auto db = OpenCruiseDatabase(CruiseDatabasePath(program), CruiseDatabaseVfs());
        WriteCruiseCalibration(*db, record);
        return true;
    } catch (const sql::Error& error) {
        why = error.what();
        return false;
    }
}

}  // namespace

std::string ProcNumberText(std::string_view text) {
    const std::string t = Trim(text);
    if (t.empty() || t.size() > 3) return {};
    // isdigit is undefined for a negative char, hence the cast. A sign or a decimal point is
    // refused too, so "-5" gives an empty text.
    for (const char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
    return PadText(t, 3, "L", "0");
}

CalibrationConfig LoadCalibrationConfig(const TextFiles& files) {
    CalibrationConfig config;
    const auto lines = files.ReadLines(kCalibrationSettingsPath);
    if (!lines) return config;
    for (const std::string& raw : *lines) {
        // Without a "#", find returns npos and substr keeps the whole line.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
        if (key == "estimator") {
            if (const auto e = EstimatorNamed(value)) config.settings.estimator = *e;
        } else if (key == "min_points") {
            // A fraction is cut off, so 4.7 becomes 4. A value below 2 or an unreadable one leaves
            // the setting as it was.
            if (const auto n = StrictNumber(value); n && *n >= 2) config.settings.minimumPoints = static_cast<int>(*n);
        } else if (key == "final_values") {
            config.interpolateFinalValues = value == "interpolate";
        }
    }
    return config;
}

std::string CalibrationSheetPathOf(const Program& program, const CalibrateRequest& request) {
    if (!request.sheetPath.empty()) return request.sheetPath;
    return CalibrationSheetPath(program.shared.CruiseCode, ProcNumberText(request.procNumber));
}

CalibrateOutcome CalibrateRun(Program& program, const CalibrateRequest& request) {
    CalibrateOutcome out;
    const std::string proc = ProcNumberText(request.procNumber);
    if (proc.empty()) {
        out.error = "\"" + request.procNumber + "\" is no processing number (000 to 999)";
        return out;
    }
    const TextFiles& files = program.files;
    RunRead read = ReadCalibrationRun(files, program.shared.DataPath, proc);
    if (!read.run) {
        out.error = read.error;
        return out;
    }
    out.run = read.run;
    out.sheetPath = CalibrationSheetPathOf(program, request);
    SheetParse parse = LoadCalibrationSheet(files, out.sheetPath);
    if (!parse.sheet) {
        out.error = parse.error;
        return out;
    }
    out.sheet = parse.sheet;

    CalibrationConfig config = LoadCalibrationConfig(files);
    CalibrationSettings& settings = config.settings;
    // The request wins over the settings file. The two volumes come from the configuration only
    // when they are above 0, otherwise the settings keep their own.
    if (request.estimator) settings.estimator = *request.estimator;
    if (const double v = NumberOf(ConfigValue(program.configuration, kExtractionVolumeLine, 30)); v > 0)
        settings.extractionMl = v;
    if (const double v = NumberOf(ConfigValue(program.configuration, kFilteredVolumeLine, 30)); v > 0)
        settings.filteredMl = v;
    CalibrationOutcome computed = ComputeCalibration(*out.sheet, *out.run, settings);
    if (!computed.result) {
        out.error = computed.error;
        return out;
    }
    const CalibrationResult& c = *computed.result;
    // Set ahead of the acceptance check, so a refused caller still gets the numbers and the
    // summary.
    out.result = c;
    out.summary = CalibrationSummary(*out.run, c);
    if (request.accept && !c.acceptable) {
        // Cuts the prefix off by its length, so the text from CalibrationVerdict must go on
        // starting with exactly these words.
        out.error = "accepting is refused: " + CalibrationVerdict(c).substr(std::string("not acceptable: ").size());
        return out;
    }

    const std::string cruise = Trim(program.shared.CruiseCode);
    CalibrationReportHead head{cruise, files.NativePath(out.sheetPath),
                               request.accept ? "accepted into tavo.cfg: F " + c.configF + ", tau " + c.configTau
                                              : "not accepted: tavo.cfg is unchanged"};
    const std::string html = CalibrationReportPath(program.shared.DataPath, proc, true);
    const std::string text = CalibrationReportPath(program.shared.DataPath, proc, false);
    if (!files.WriteLines(html, CalibrationReportHtml(head, *out.sheet, *out.run, c)) ||
        !files.WriteLines(text, CalibrationReportText(head, *out.sheet, *out.run, c))) {
        out.error = "the calibration report " + files.NativePath(html) + " cannot be written";
        return out;
    }
    out.reportPath = html;
    CruiseCalibration record = CalibrationRecord(cruise, FileName(out.sheetPath), *out.sheet, *out.run, c, request.accept);
    std::string why;
    if (!WriteRecord(program, record, why)) {
        out.error = "the cruise database cannot take the calibration: " + why;
        return out;
    }
    if (request.accept) {
        const Configuration before = program.configuration;
        SetConfigValue(program.configuration, kDoorFactorLine, c.configF, kEditorWidth, "R");
        SetConfigValue(program.configuration, kAcidRatioLine, c.configTau, kEditorWidth, "R");
        // The history copy has to succeed first: if it fails, the save is not tried.
        if (!AppendConfigurationHistory(program, proc) || !SaveConfiguration(program)) {
            // Undoes the acceptance: the values in memory go back to the copy taken above, and the
            // record, already written as accepted, is written again as not accepted.
            program.configuration = before;
            record.accepted = false;
            WriteRecord(program, record, why);
            out.error = "tavo.cfg cannot be written: F and tau were not accepted";
            return out;
        }
        out.accepted = true;
    }
    // Reached only when acceptance was not asked for. The report and the record exist by now, but
    // done stays false and the verdict becomes the error.
    if (!c.acceptable) {
        out.error = CalibrationVerdict(c);
        return out;
    }
    out.done = true;
    return out;
}

}  // namespace tavo
