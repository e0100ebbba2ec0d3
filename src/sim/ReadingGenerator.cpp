#include "sim/ReadingGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace tavo::sim {

namespace {

// Noise small enough that ten readings printed to three decimals stay well under 0.0010 SD.
constexpr double kBlankNoise = 0.0002;
constexpr double kStableNoise = 0.0003;
constexpr double kOffscaleSpread = 0.05;
// A natural sample's fall with the acid: inside the QC band of shallow samples, where a pure
// chlorophyll's 2.0 would sit on its edge.
constexpr double kAcidPhaseRatio = 1.8;
constexpr double kSampleLowest = 0.5;
constexpr double kSampleHighest = 8.0;

// The widest values "%7.3f" prints in seven characters.
constexpr double kLowestValue = -99.999;
constexpr double kHighestValue = 999.999;

constexpr std::string_view kGarbageValue = "  ?.???";
constexpr std::string_view kDamagedMarker = "RAW  =";

// Share of the jump still to go after each reading: a lid closing, then an acid mixing in.
const std::vector<double> kSettling = {0.25, 0.04};
const std::vector<double> kAcidFall = {0.5, 0.2, 0.05, 0.0};

struct Phase {
    std::string_view name;
    double level;
    double noise;
};

constexpr Phase kPhases[] = {
    {"blank", 0.0050, kBlankNoise},         {"copro-low", 1.530, kStableNoise},
    {"copro-high", 5.030, kStableNoise},    {"low-standard", 0.485, kStableNoise},
    {"high-standard", 4.870, kStableNoise},
};

const Phase* FindPhase(std::string_view name) {
    const auto* phase =
        std::find_if(std::begin(kPhases), std::end(kPhases), [&](const Phase& p) { return p.name == name; });
    return phase == std::end(kPhases) ? nullptr : phase;
}

}  // namespace

ReadingGenerator::ReadingGenerator(std::uint64_t seed)
    : m_noiseRng(seed),
      m_sampleRng(seed ^ 0x5eed5a3b1e5ULL),
      m_level(kPhases[0].level),
      m_noise(kPhases[0].noise),
      m_lastBase(kPhases[0].level) {}

void ReadingGenerator::SetLevel(double level) {
    m_level = level;
    m_driftOffset = 0.0;
    m_offscale = false;
    StartTransition(m_lastBase, &kSettling);
}

void ReadingGenerator::AddAcid(double ratio) {
    const double from = m_lastBase;
    m_level = (m_level + m_driftOffset) / ratio;
    m_driftOffset = 0.0;
    StartTransition(from, &kAcidFall);
}

bool ReadingGenerator::HasPhase(std::string_view name) {
    return name == "acid" || name == "sample" || FindPhase(name) != nullptr;
}

bool ReadingGenerator::ApplyPhase(std::string_view name) {
    if (name == "acid") {
        AddAcid(kAcidPhaseRatio);
        return true;
    }
    if (name == "sample") {
        SetLevel(kSampleLowest + (kSampleHighest - kSampleLowest) * Uniform());
        SetNoise(kStableNoise);
        return true;
    }
    const Phase* phase = FindPhase(name);
    if (phase == nullptr) return false;
    SetLevel(phase->level);
    SetNoise(phase->noise);
    return true;
}

SimReading ReadingGenerator::Next() {
    const double base = NextBase();
    const double value =
        m_offscale ? kOffscaleLevel + kOffscaleSpread * Gaussian() : base + m_noise * Gaussian();
    return Send(value);
}

double ReadingGenerator::NextBase() {
    m_driftOffset += m_drift;
    const double target = m_level + m_driftOffset;
    double base = target;
    if (m_transition != nullptr) {
        base = target + (m_transitionFrom - target) * (*m_transition)[m_transitionStep];
        if (++m_transitionStep == m_transition->size()) m_transition = nullptr;
    }
    // Where the next change starts from: what the instrument showed, noise aside.
    m_lastBase = m_offscale ? kOffscaleLevel : base;
    return base;
}

void ReadingGenerator::StartTransition(double from, const std::vector<double>* remaining) {
    m_transitionFrom = from;
    m_transition = remaining;
    m_transitionStep = 0;
}

SimReading ReadingGenerator::Send(double value) {
    SimReading reading;
    reading.value = value;
    if (m_brokenPending == 0) {
        reading.parts.push_back(FormatReading(value));
        return reading;
    }
    --m_brokenPending;
    const auto kind = static_cast<BrokenKind>(m_brokenSent++ % 3);
    switch (kind) {
        case BrokenKind::kSplit: {
            // Cut inside the marker so the first part carries no "RAW)".
            const std::string text = FormatReading(value);
            reading.parts = {text.substr(0, 3), text.substr(3)};
            reading.pauseBetweenPartsMs = kSplitPauseMs;
            break;
        }
        case BrokenKind::kGarbage:
            reading.parts.push_back(std::string(kReadingMarker) + " =" + std::string(kGarbageValue) + "\r\n");
            break;
        case BrokenKind::kNoMarker:
            reading.parts.push_back(std::string(kDamagedMarker) + FormatValue(value) + "\r\n");
            break;
    }
    return reading;
}

std::string ReadingGenerator::FormatReading(double value) {
    return std::string(kReadingMarker) + " =" + FormatValue(value) + "\r\n";
}

std::string ReadingGenerator::FormatValue(double value) {
    double shown = std::clamp(value, kLowestValue, kHighestValue);
    if (std::isnan(shown)) shown = 0.0;
    // Small negatives would print as "-0.000".
    if (shown < 0.0 && shown > -0.0005) shown = 0.0;
    char text[16];
    std::snprintf(text, sizeof text, "%7.3f", shown);
    return text;
}

double ReadingGenerator::Uniform() {
    // 53 random bits: the same numbers with every standard library, unlike the std distributions.
    return static_cast<double>(m_sampleRng() >> 11) * 0x1.0p-53;
}

double ReadingGenerator::Gaussian() {
    if (m_haveSpare) {
        m_haveSpare = false;
        return m_spareGaussian;
    }
    // Box-Muller on the raw engine output, for the same reason as Uniform().
    const double u1 = (static_cast<double>(m_noiseRng() >> 11) + 1.0) * 0x1.0p-53;
    const double u2 = static_cast<double>(m_noiseRng() >> 11) * 0x1.0p-53;
    const double radius = std::sqrt(-2.0 * std::log(u1));
    const double angle = 2.0 * std::numbers::pi * u2;
    m_spareGaussian = radius * std::sin(angle);
    m_haveSpare = true;
    return radius * std::cos(angle);
}

}  // namespace tavo::sim
