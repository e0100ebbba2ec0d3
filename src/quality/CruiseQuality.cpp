/*
 * Judges a cruise's stations: standards against a reference, replicates against each other, and
 * each station's acid ratios, blanks and range. Both public checks run through JudgeStations,
 * which sets laboratory and calibration runs aside, makes the references unless the caller brings
 * them, and then judges the standards before going through replicates and sessions station by
 * station. The references have to be there before any standard is judged. Findings are appended to
 * one CruiseQuality in the order the stations are given.
 */
#include "quality/CruiseQuality.h"

#include <algorithm>
#include <cstdio>

namespace tavo {
namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A standard box that was never read holds 0 (or was skipped): no reading.
std::optional<double> Read(const std::optional<double>& value) {
    return value && *value > 0 ? value : std::nullopt;
}

// Compares the enumerators' numbers, so StandardState has to list its states from best to worst.
StandardState Worse(StandardState a, StandardState b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// The order of the stations decides the result, since the earliest ones given fill the reference
// period. Only begin readings count; end readings are left to JudgeStandards.
void MakeReferences(const std::vector<QualityStation>& stations, const QualitySettings& settings,
                    const std::map<std::string, CalibrationReading>& calibration, CruiseQuality& quality) {
    // The reference period: the first k ordinary stations that read the standard.
    std::map<std::string, std::vector<double>> period;
    std::map<std::string, std::string> periodEnd;
    std::vector<std::string> names;
    for (const QualityStation& station : stations)
        for (const QualityStation::Standard& s : station.standards) {
            // Noted before the reading is looked at, so a standard that was listed but never read
            // still gets an entry in the references, made from an empty period.
            if (std::find(names.begin(), names.end(), s.name) == names.end()) names.push_back(s.name);
            const auto begin = Read(s.begin);
            auto& values = period[s.name];
            // A missing or zero reading takes no place in the period. With referenceStations 3 and
            // begin readings 0, 5.1, 5.0, 5.2, 5.3, the period is 5.1, 5.0, 5.2 and ends at the
            // fourth station. The max keeps a setting of 0 or less from giving an empty period or,
            // once cast to an unsigned size, a huge one.
            if (begin && values.size() < static_cast<std::size_t>(std::max(1, settings.referenceStations))) {
                values.push_back(*begin);
                periodEnd[s.name] = station.procNumber;
            }
        }
    for (const std::string& name : names) {
        const auto found = calibration.find(name);
        StandardReference& reference = quality.references[name];
        reference = ReferenceOf(period[name], found == calibration.end() ? std::nullopt : std::optional(found->second),
                                settings.referenceStations);
        // Set after the assignment above, which replaces the whole entry. It is empty when no
        // station gave a begin reading.
        reference.periodEnd = periodEnd[name];
    }
}

void JudgeStandards(const std::vector<QualityStation>& stations, const QualitySettings& settings,
                    const std::map<std::string, StandardReference>& references, CruiseQuality& quality) {
    // Used for a standard the references lack, which can happen when the caller brings them from
    // other stations.
    const StandardReference none;
    for (const QualityStation& station : stations)
        for (const QualityStation::Standard& s : station.standards) {
            StandardCheck check;
            check.key = station.key;
            check.standard = s.name;
            check.value = Read(s.begin);
            check.endValue = Read(s.end);
            if (!check.value && !check.endValue) continue;
            const auto found = references.find(s.name);
            const StandardReference& reference = found == references.end() ? none : found->second;
            std::optional<StandardState> state;
            // Each reading is paired with the field its deviation goes to, so begin and end are
            // judged by the same steps and the check keeps the worse of the two states.
            for (const auto& [value, deviation] :
                 {std::pair{check.value, &check.deviationPct}, std::pair{check.endValue, &check.endDeviationPct}}) {
                if (!value) continue;
                const auto judged = JudgeStandard(*value, reference, settings.bandPct);
                if (!judged) continue;
                *deviation = judged->deviationPct;
                state = state ? Worse(*state, judged->state) : judged->state;
            }
            // Stays empty when neither reading could be judged. The check is still recorded, so
            // the readings show without a verdict.
            check.state = state;
            quality.standards.push_back(check);
        }
}

// The limit a group switches at: the calibration's converted by the group's volumes (the largest,
// so no group is judged by its CV below its own limit), else the setting's.
double GroupDetectionLimit(const std::vector<const QualityStation::Sample*>& group, const QualitySettings& settings,
                           std::optional<double> extractUgL) {
    std::optional<double> limit;
    // Samples without usable volumes are passed over, and the setting serves only when none
    // converts. If two samples convert to 0.025 and 0.05, the group's limit is 0.05.
    if (extractUgL)
        for (const QualityStation::Sample* s : group)
            if (const auto water = DetectionLimitInWater(*extractUgL, s->extractMl, s->filteredMl))
                limit = std::max(limit.value_or(*water), *water);
    return limit.value_or(settings.detectionLimitUgL);
}

void CheckReplicates(const QualityStation& station, const QualitySettings& settings,
                     std::optional<double> detectionLimitExtractUgL, CruiseQuality& quality) {
    std::map<double, std::vector<const QualityStation::Sample*>> groups;  // by depth
    for (const QualityStation::Sample& s : station.samples)
        if (s.depthM && s.chla) groups[*s.depthM].push_back(&s);
    for (const auto& [depth, group] : groups) {
        if (group.size() < 2) continue;
        std::vector<double> chla, phaeo;
        for (const QualityStation::Sample* s : group) {
            chla.push_back(*s->chla);
            // phaeo can end up shorter than chla, so the same index in the two lists need not mean
            // the same sample.
            if (s->phaeo) phaeo.push_back(*s->phaeo);
        }
        // A copy for each group, so that one depth's converted limit does not carry over to the
        // next.
        QualitySettings limits = settings;
        limits.detectionLimitUgL = GroupDetectionLimit(group, settings, detectionLimitExtractUgL);
        quality.replicates.push_back(
            {station.key, depth, limits.detectionLimitUgL, JudgeReplicates(chla, phaeo, limits)});
    }
}

void CheckSession(const QualityStation& station, const QualitySettings& settings, std::optional<double> top,
                  CruiseQuality& quality) {
    std::vector<double> ratios;
    int aboveRange = 0;
    double highest = 0;
    for (const QualityStation::Sample& s : station.samples) {
        if (s.acidRatio) ratios.push_back(*s.acidRatio);
        // A reading equal to the top standard is still in range. Without a top nothing is counted,
        // which is what makes reading *top in the message further down valid.
        if (top && s.rb && *s.rb > *top) {
            ++aboveRange;
            highest = std::max(highest, *s.rb);
        }
    }
    if (AcidContaminated(ratios, settings)) {
        // Counted only for the message; whether the session is reported is decided by
        // AcidContaminated from the same ratios and settings.
        const auto below = std::count_if(ratios.begin(), ratios.end(),
                                         [&](double r) { return r < settings.acidRatioBelow; });
        quality.sessions.push_back({station.key, SessionCheckKind::Acid,
                                    std::to_string(below) + " of " + std::to_string(ratios.size()) +
                                        " samples with Rb/Ra below " + Fixed(settings.acidRatioBelow, 2)});
    }
    // The message reads both values, so BlankChanged must be true only when begin and end are both
    // present.
    for (const QualityStation::Standard& s : station.standards)
        if (s.name == "blank" && BlankChanged(s.begin, s.end, settings.blankChangeLimit))
            quality.sessions.push_back({station.key, SessionCheckKind::BlankChange,
                                        "end blank " + Fixed(*s.end, 4) + " against begin blank " +
                                            Fixed(*s.begin, 4) + " (limit " +
                                            Fixed(settings.blankChangeLimit, 4) + ")"});
    if (aboveRange > 0)
        quality.sessions.push_back({station.key, SessionCheckKind::AboveRange,
                                    std::to_string(aboveRange) + (aboveRange == 1 ? " sample" : " samples") +
                                        " above the top standard " + Fixed(*top, 4) + " (highest Rb " +
                                        Fixed(highest, 4) + ")"});
}

}  // namespace

const char* SessionCheckWord(SessionCheckKind kind) {
    switch (kind) {
        case SessionCheckKind::BlankChange: return "blank change";
        case SessionCheckKind::AboveRange: return "above range";
        // Leaves the switch for the return below it, so the function returns a word for whatever
        // value it gets. Having no default lets a compiler warn when a new kind is not handled.
        case SessionCheckKind::Acid: break;
    }
    return "acid";
}

// A match anywhere in the name counts, in either case: "cal 2" and "PreLab" both do. Only the
// letters a to z are raised; other bytes stay as they are.
bool IsLabOrCalName(const std::string& lineStation) {
    std::string upper = lineStation;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper.find("LAB") != std::string::npos || upper.find("CAL") != std::string::npos;
}

// The amount in the extract is spread over the water it was filtered from, and the millilitres
// cancel out. A limit of 0.5 in 10 ml of extract from 200 ml of water becomes 0.5 * 10 / 200 =
// 0.025. A missing, zero or negative volume gives no limit, which also rules out dividing by zero.
std::optional<double> DetectionLimitInWater(double extractUgL, std::optional<double> extractMl,
                                            std::optional<double> filteredMl) {
    if (!extractMl || !filteredMl || *extractMl <= 0 || *filteredMl <= 0) return std::nullopt;
    return extractUgL * *extractMl / *filteredMl;
}

namespace {

// Everything but the references, of the stations given.
std::vector<QualityStation> JudgeStations(const std::vector<QualityStation>& stations, const QualitySettings& settings,
                                          const std::map<std::string, CalibrationReading>& calibration,
                                          std::optional<double> detectionLimitExtractUgL,
                                          const std::map<std::string, StandardReference>* references,
                                          CruiseQuality& quality) {
    // Laboratory and calibration runs are not the cruise's: out of every check, counted.
    std::vector<QualityStation> cruise;
    for (const QualityStation& station : stations)
        if (station.labOrCal) ++quality.labOrCalLeftOut;
        else cruise.push_back(station);
    // A null pointer asks for references made from these stations, after the laboratory runs have
    // gone, so those never shape a reference.
    if (!references) MakeReferences(cruise, settings, calibration, quality);
    JudgeStandards(cruise, settings, references ? *references : quality.references, quality);
    std::optional<double> top = settings.topStandardReading;
    // The calibration's own "top" reading goes before the one in the settings.
    if (const auto found = calibration.find("top"); found != calibration.end()) top = found->second.value;
    // Lets a reader of the result tell "no sample above range" from "no top standard to compare
    // with".
    quality.aboveRangeChecked = top.has_value();
    for (const QualityStation& station : cruise) {
        CheckReplicates(station, settings, detectionLimitExtractUgL, quality);
        CheckSession(station, settings, top, quality);
    }
    return cruise;
}

}  // namespace

CruiseQuality CheckCruise(const std::vector<QualityStation>& stations, const QualitySettings& settings,
                          const std::map<std::string, CalibrationReading>& calibration,
                          std::optional<double> detectionLimitExtractUgL) {
    CruiseQuality quality;
    JudgeStations(stations, settings, calibration, detectionLimitExtractUgL, nullptr, quality);
    return quality;
}

// Judges the stations against references made earlier, so their own readings do not shift what
// they are measured by. The references are copied into the result, which then carries what it was
// judged with, as one from CheckCruise does.
CruiseQuality CheckStationsAgainst(const std::vector<QualityStation>& stations, const QualitySettings& settings,
                                   const std::map<std::string, CalibrationReading>& calibration,
                                   std::optional<double> detectionLimitExtractUgL,
                                   const std::map<std::string, StandardReference>& references) {
    CruiseQuality quality;
    quality.references = references;
    JudgeStations(stations, settings, calibration, detectionLimitExtractUgL, &references, quality);
    return quality;
}

}  // namespace tavo
