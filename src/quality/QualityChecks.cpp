#include "quality/QualityChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace tavo {
namespace {

// Readings carry four decimals: a value on a limit must not fall past it by a rounding error.
constexpr double kRelativeSlack = 1e-9;

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

bool Beyond(double value, double limit) {
    return value > limit + kRelativeSlack * std::max(1.0, std::abs(limit));
}

StandardReference ReferenceOf(const std::vector<double>& readings, const std::optional<CalibrationReading>& calibration,
                              int referenceStations) {
    StandardReference reference;
    const std::size_t k = static_cast<std::size_t>(std::max(1, referenceStations));
    const std::vector<double> period(readings.begin(), readings.begin() + static_cast<long>(std::min(k, readings.size())));
    reference.stations = static_cast<int>(period.size());
    if (calibration) {
        reference.value = calibration->value;
        reference.sigma = calibration->sigma ? calibration->sigma : (period.size() == k ? SampleSd(period) : std::nullopt);
        reference.source = "calibration";
        return reference;
    }
    if (period.size() < k) return reference;  // the limits wait for the whole reference period
    reference.value = Mean(period);
    reference.sigma = SampleSd(period);
    reference.source = "first " + std::to_string(k) + " stations";
    return reference;
}

const char* StateWord(StandardState state) {
    switch (state) {
        case StandardState::Warning: return "warning";
        case StandardState::Action: return "action";
        case StandardState::Ok: break;
    }
    return "ok";
}

std::optional<StandardJudgement> JudgeStandard(double value, const StandardReference& reference, double bandPct) {
    if (!reference.value || *reference.value == 0) return std::nullopt;
    StandardJudgement judgement;
    const double distance = std::abs(value - *reference.value);
    judgement.deviationPct = 100.0 * (value - *reference.value) / *reference.value;
    const bool sigmaLimits = reference.sigma && *reference.sigma > 0;
    const bool outsideBand = bandPct > 0 && Beyond(distance, bandPct / 100.0 * std::abs(*reference.value));
    if ((sigmaLimits && Beyond(distance, 3 * *reference.sigma)) || outsideBand)
        judgement.state = StandardState::Action;
    else if (sigmaLimits && Beyond(distance, 2 * *reference.sigma))
        judgement.state = StandardState::Warning;
    return judgement;
}

SpreadOf SpreadOfValues(const std::vector<double>& values) {
    SpreadOf spread;
    spread.n = static_cast<int>(values.size());
    if (values.empty()) return spread;
    spread.mean = Mean(values);
    spread.sd = SampleSd(values);
    if (spread.sd && *spread.mean > 0) spread.cvPct = 100.0 * *spread.sd / *spread.mean;
    if (values.size() == 2 && *spread.mean > 0) spread.rpdPct = 100.0 * std::abs(values[0] - values[1]) / *spread.mean;
    return spread;
}

const char* VerdictWord(ReplicateVerdict verdict) {
    switch (verdict) {
        case ReplicateVerdict::Disagree: return "disagree";
        case ReplicateVerdict::BelowLimit: return "below limit";
        case ReplicateVerdict::Ok: break;
    }
    return "ok";
}

ReplicateJudgement JudgeReplicates(const std::vector<double>& chla, const std::vector<double>& phaeo,
                                   const QualitySettings& settings) {
    ReplicateJudgement judgement;
    judgement.chla = SpreadOfValues(chla);
    judgement.phaeo = SpreadOfValues(phaeo);
    const double switchAt = settings.lodMultiple * settings.detectionLimitUgL;
    judgement.cvLimit = judgement.chla.mean && Beyond(*judgement.chla.mean, switchAt);
    if (judgement.chla.mean && *judgement.chla.mean <= 0) judgement.note = "mean <= 0: no CV";
    if (judgement.cvLimit) {
        judgement.limitApplied = "CV <= " + Fixed(settings.cvLimitPct, 1) + " %";
        judgement.verdict = judgement.chla.cvPct && Beyond(*judgement.chla.cvPct, settings.cvLimitPct)
                                ? ReplicateVerdict::Disagree
                                : ReplicateVerdict::Ok;
        return judgement;
    }
    judgement.limitApplied = "difference <= " + Fixed(settings.differenceLimitUgL, 3) + " ug/L";
    const auto [low, high] = std::minmax_element(chla.begin(), chla.end());
    const bool apart = !chla.empty() && Beyond(*high - *low, settings.differenceLimitUgL);
    judgement.verdict = apart ? ReplicateVerdict::Disagree : ReplicateVerdict::BelowLimit;
    return judgement;
}

bool AcidContaminated(const std::vector<double>& acidRatios, const QualitySettings& settings) {
    const auto n = static_cast<int>(acidRatios.size());
    if (n < settings.acidMinSamples || n == 0) return false;
    const auto below = std::count_if(acidRatios.begin(), acidRatios.end(),
                                     [&](double r) { return r < settings.acidRatioBelow; });
    return !Beyond(settings.acidShare, static_cast<double>(below) / n);
}

bool BlankChanged(std::optional<double> begin, std::optional<double> end, double limit) {
    if (!begin || !end || *begin <= 0 || *end <= 0) return false;
    return Beyond(std::abs(*end - *begin), limit);
}

std::optional<double> PooledCv(const std::vector<double>& cvsPct) {
    if (cvsPct.empty()) return std::nullopt;
    double squares = 0;
    for (const double cv : cvsPct) squares += cv * cv;
    return std::sqrt(squares / static_cast<double>(cvsPct.size()));
}

}  // namespace tavo
