/*
 * Computes a cruise's final pigment values from the two calibrations that enclose it in time.
 * FinalizeCruise drops undated, lab and CAL runs, finds the latest acceptable calibration before
 * the first remaining station and the earliest after the last, and returns before any write when
 * one is missing. It then weighs F and tau for each station, recomputes the samples and stores
 * them in the database. The long exports and the archive files come after that, because the
 * archive samples are read back from the database. ofStation carries each station's F and tau from
 * the computation to FillLongExport.
 */
#include "calibration/CruiseFinalize.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "archive/ArchiveFiles.h"
#include "calibration/CalibrationMath.h"
#include "calibration/CalibrationRun.h"
#include "common/DateTime.h"
#include "common/Text.h"
#include "cruisedb/CheckedVfs.h"
#include "cruisedb/CruiseCalibrations.h"
#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/StoredText.h"
#include "output/PigmentCalculation.h"

namespace tavo {
namespace {

constexpr std::size_t kLongExportFields = 48;
constexpr std::size_t kPostCalF = 29, kPostCalTau = 30, kAverCalF = 32, kAveCalTau = 33;  // from 0

// ParseDateTime reads a blank between date and time, so 2007-07-10T14:05:33 becomes 2007-07-10
// 14:05:33 first. Text it cannot read gives nothing, and the station's share then stays at the
// mean.
std::optional<long long> Seconds(const std::string& iso) {
    std::string t = iso;
    std::replace(t.begin(), t.end(), 'T', ' ');
    const auto when = ParseDateTime(t);
    if (!when) return std::nullopt;
    return SecondsSinceEpoch(*when);
}

// Empty only when the station has neither a run date nor a read time; FinalizeCruise removes such
// stations before it compares times.
std::string WhenOf(const CruiseStation& s) {
    return s.runDate.empty() ? s.readTime : s.runDate;
}

bool IsLabOrCalRun(const CruiseStation& s) {
    return IsCalibrationRunName(s.lineStation) || Contains(Upper(s.lineStation), "LAB");
}

// Quotes have no meaning here: each comma separates, and empty fields are kept, so "a,,b" gives
// three fields and an empty line one. Join therefore restores the line exactly.
std::vector<std::string> SplitCommas(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = line.find(',', from);
        fields.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return fields;
        from = comma + 1;
    }
}

std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
    return line;
}

std::string CalibrationName(const CruiseCalibration& c) {
    return c.sheetFile.empty() ? c.cruise + "_" + c.procNumber + ".cal" : c.sheetFile;
}

struct Finals {
    double f = 0, tau = 0;
};

// Fills the four calibration columns of every row of the station's long export.
bool FillLongExport(Program& program, const std::string& path, const CruiseCalibration& post, const Finals& finals,
                    bool& changed) {
    const auto lines = program.files.ReadLines(path);
    if (!lines) return true;  // saved without "Access File": no long export
    std::vector<std::string> out = *lines;
    // Starts at 1, so the first line is written back untouched.
    for (std::size_t i = 1; i < out.size(); ++i) {
        std::vector<std::string> f = SplitCommas(out[i]);
        if (f.size() != kLongExportFields) continue;  // a remark with a comma: its columns are unknown
        // post is the same calibration for the whole cruise, while finals is this station's own
        // pair. The dereferences hold because FinalizeCruise never chooses a calibration without F
        // and tau.
        f[kPostCalF] = SignificantText(*post.configF, 5);
        f[kPostCalTau] = SignificantText(*post.configTau, 5);
        f[kAverCalF] = SignificantText(finals.f, 5);
        f[kAveCalTau] = SignificantText(finals.tau, 5);
        out[i] = Join(f);
    }
    // Equal lines mean the columns already hold these values; the file is then neither written nor
    // counted as rewritten.
    if (out == *lines) return true;
    changed = true;
    return program.files.WriteLines(path, out);
}

}  // namespace

FinalizeOutcome FinalizeCruise(Program& program, bool interpolate, const FinalizeProgress& progress) {
    FinalizeOutcome out;
    const std::filesystem::path file = CruiseDatabasePath(program);
    const std::string cruise = Trim(program.shared.CruiseCode);
    std::error_code code;
    if (!std::filesystem::exists(file, code)) {
        out.error = "there is no cruise database " + file.string() + " yet; each station save writes it";
        return out;
    }
    std::string why;
    std::vector<CruiseStation> stations = ReadCruiseStations(file, &why);
    if (!why.empty()) {
        out.error = "the cruise database " + file.string() + " cannot be read (" + why + ")";
        return out;
    }
    // Must come before the search for the first and last station: an empty time sorts before any
    // date and would become the first, and a CAL run read before or after the cruise would widen
    // its span.
    stations.erase(std::remove_if(stations.begin(), stations.end(),
                                  [&](const CruiseStation& s) { return IsLabOrCalRun(s) || WhenOf(s).empty(); }),
                   stations.end());
    // Also protects the dereferences below, since min_element and max_element of an empty vector
    // return end().
    if (stations.empty()) {
        out.error = "the cruise database holds no station of the cruise with a run date";
        return out;
    }
    // Compares the texts themselves, which is time order for dates written year first with padded
    // fields. first and last refer into stations, so the vector must not change from here on.
    const auto byTime = [](const CruiseStation& a, const CruiseStation& b) { return WhenOf(a) < WhenOf(b); };
    const CruiseStation& first = *std::min_element(stations.begin(), stations.end(), byTime);
    const CruiseStation& last = *std::max_element(stations.begin(), stations.end(), byTime);
    try {
        const auto db = OpenCruiseDatabase(file, CruiseDatabaseVfs());
        std::optional<CruiseCalibration> pre, post;
        for (const CruiseCalibration& c : ReadCruiseCalibrations(*db)) {
            // StoredText puts the configured cruise code into the form the database rows are
            // compared in. Calibrations without F, tau or a time are passed over, which allows the
            // later dereferences.
            if (c.cruise != StoredText(cruise) || !c.acceptable || !c.configF || !c.configTau || c.When().empty())
                continue;
            // Keeps the nearest calibration on each side. With a first station on 2007-07-10,
            // calibrations of 07-01 and 07-08 leave 07-08 as pre. The comparisons are strict, so
            // one at exactly the first or last station's time does not count for that side.
            if (c.When() < WhenOf(first) && (!pre || c.When() > pre->When())) pre = c;
            if (c.When() > WhenOf(last) && (!post || c.When() < post->When())) post = c;
        }
        if (!pre || !post) {
            // When both are missing the message names the one before the cruise.
            out.error = std::string("there is no acceptable calibration ") +
                        (!pre ? "before the cruise's first station (" + first.procNumber + ", " + WhenOf(first) + ")"
                              : "after the cruise's last station (" + last.procNumber + ", " + WhenOf(last) + ")") +
                        ": calibrate a CAL run read " + (!pre ? "before it" : "after it") +
                        " (tavo --calibrate NNN); nothing was changed";
            return out;
        }
        const std::optional<long long> from = Seconds(pre->When()), to = Seconds(post->When());
        std::vector<FinalStation> finals;
        std::map<std::string, Finals> ofStation;
        int samples = 0;
        for (const CruiseStation& s : stations) {
            // A share of 0 is pre and 1 is post, so 0.5 gives the mean. It remains 0.5 without
            // interpolate, when a time cannot be read, or when the calibrations are not at least a
            // second apart, which also avoids dividing by zero.
            double share = 0.5;
            if (interpolate && from && to && *to > *from)
                if (const auto at = Seconds(WhenOf(s)))
                    share = std::clamp(static_cast<double>(*at - *from) / static_cast<double>(*to - *from), 0.0, 1.0);
            FinalStation f{s.cruise, s.procNumber, 0, 0, interpolate ? "interpolated" : "mean", pre->id, post->id, {}};
            // With F 2.00 before and 2.20 after, a station a quarter of the way through the
            // interval gets 2.00 + 0.25 * 0.20 = 2.05; the mean would be 2.10.
            f.f = *pre->configF + share * (*post->configF - *pre->configF);
            f.tau = *pre->configTau + share * (*post->configTau - *pre->configTau);
            for (const CruiseSampleRow& r : s.samples) {
                // A row lacking Rb or Ra still enters the list, with both values empty, and is
                // counted among the samples.
                FinalSample sample{r.row, std::nullopt, std::nullopt};
                if (r.rb && r.ra) {
                    PigmentInputs in;
                    in.rb = *r.rb;
                    in.ra = *r.ra;
                    // A volume that is missing or stored as 0 takes the default; value_or(0)
                    // covers both cases and keeps the dereference valid.
                    in.filteredVolume = r.filteredMl.value_or(0) == 0 ? kDefaultFilteredVolume : *r.filteredMl;
                    in.extractionVolume = r.extractMl.value_or(0) == 0 ? kDefaultExtractionVolume : *r.extractMl;
                    in.doorFactor = f.f;
                    in.tau = f.tau;
                    in.blank = s.beginBlank.value_or(0);
                    const PigmentResults p = ComputePigments(in, true);
                    // kNoResult is a marker, not a concentration, so it becomes an empty value
                    // instead of a stored number.
                    if (p.chla != kNoResult) sample.chlaUgL = p.chla;
                    if (p.phaeo != kNoResult) sample.phaeoUgL = p.phaeo;
                }
                f.samples.push_back(sample);
                ++samples;
            }
            ofStation[s.procNumber] = {f.f, f.tau};
            finals.push_back(std::move(f));
        }
        // Has to precede the archive step below, which reads its samples from this database and
        // not from finals.
        WriteFinalValues(*db, finals);
        out.lines.push_back("Final values of " + std::to_string(stations.size()) + " stations, " +
                            std::to_string(samples) + " samples, from " + CalibrationName(*pre) + " (F " +
                            SignificantText(*pre->configF, 5) + ", tau " + SignificantText(*pre->configTau, 5) +
                            ") and " + CalibrationName(*post) + " (F " + SignificantText(*post->configF, 5) +
                            ", tau " + SignificantText(*post->configTau, 5) + "), " +
                            (interpolate ? "interpolated in time" : "their mean") + ", into " + file.string());

        int done = 0, rewritten = 0;
        for (const CruiseStation& s : stations) {
            // Reports the stations finished before this one, so the first call says 0; the call
            // after the loop reports the full count.
            if (progress) progress(done, static_cast<int>(stations.size()));
            ++done;
            // The parts are joined without a separator, so DataPath has to end with one.
            const std::string path = program.shared.DataPath + cruise + s.procNumber + "Chldb1.csv";
            bool changed = false;
            // A missing export counts as success; only a failed write stops the run, with done
            // still false. Running again rewrites just the exports whose columns differ.
            if (!FillLongExport(program, path, *post, ofStation[s.procNumber], changed)) {
                out.error = program.files.NativePath(path) + " cannot be written";
                return out;
            }
            rewritten += changed;
        }
        if (progress) progress(done, static_cast<int>(stations.size()));
        out.lines.push_back("Long station exports with PostCalF, PostCalTau, AverCalF, AveCalTau: " +
                            std::to_string(rewritten) + " rewritten");

        // The archive files as every save makes them, now of the final values.
        int labRuns = 0;
        const std::vector<CruiseSample> archive = ArchiveSamples(file, cruise, &why, &labRuns);
        const ArchiveSettings settings = CruiseArchiveSettings(program.files, file, cruise);
        for (const ArchiveKind kind : {ArchiveKind::Seabass, ArchiveKind::Odv, ArchiveKind::Section}) {
            const ArchiveFile archiveFile =
                BuildArchiveFile(kind, archive, cruise, settings, CruiseDetectionLimits(file, cruise), labRuns);
            const std::string path = program.shared.DataPath + archiveFile.name;
            if (!program.files.WriteLines(path, archiveFile.lines)) {
                out.error = program.files.NativePath(path) + " cannot be written";
                return out;
            }
            out.lines.push_back("Wrote " + program.files.NativePath(path) + " from the final values");
        }
    } catch (const sql::Error& error) {
        out.error = "the cruise database " + file.string() + " cannot be written: " + error.what();
        return out;
    }
    // Reached only when the database, the exports and all three archive files were written.
    out.done = true;
    return out;
}

}  // namespace tavo
