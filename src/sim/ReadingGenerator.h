#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::sim {

// The marker the instrument puts in front of every reading.
inline constexpr std::string_view kReadingMarker = "RAW)";
inline constexpr std::uint64_t kDefaultSeed = 1;
inline constexpr double kOffscaleLevel = 55.0;
inline constexpr int kSplitPauseMs = 300;

// How a broken reading goes wrong; the kinds take turns in this order.
enum class BrokenKind { kSplit, kGarbage, kNoMarker };

// One reading as it goes out on the line.
struct SimReading {
    double value = 0.0;              // the value the instrument measured
    std::vector<std::string> parts;  // written one after the other
    int pauseBetweenPartsMs = 0;
};

// The instrument's signal: level, settling, acid fall, drift and noise, and the text it sends.
// Pure: the caller decides when a reading is due and where it goes.
class ReadingGenerator {
public:
    explicit ReadingGenerator(std::uint64_t seed = kDefaultSeed);

    // A new cuvette: the reading settles on the level within about two readings.
    void SetLevel(double level);
    void SetNoise(double sd) { m_noise = sd; }
    void SetDrift(double perReading) { m_drift = perReading; }
    // Acid added: the reading falls to the current level / ratio over four readings.
    void AddAcid(double ratio);
    // Readings stay near kOffscaleLevel until the next SetLevel.
    void GoOffscale() { m_offscale = true; }
    // Each call breaks one of the following readings.
    void BreakNextReading() { ++m_brokenPending; }
    // Level and noise of a named phase of a run; false for an unknown name.
    bool ApplyPhase(std::string_view name);
    static bool HasPhase(std::string_view name);

    SimReading Next();

    double Level() const { return m_level; }
    double Noise() const { return m_noise; }
    double Drift() const { return m_drift; }

    // "RAW) =" + the value in seven characters + CR LF.
    static std::string FormatReading(double value);
    // The value as "%7.3f", kept to seven characters.
    static std::string FormatValue(double value);

private:
    double Gaussian();
    double Uniform();
    double NextBase();
    void StartTransition(double from, const std::vector<double>* remaining);
    SimReading Send(double value);

    std::mt19937_64 m_noiseRng;
    std::mt19937_64 m_sampleRng;  // apart from the noise so sample levels do not depend on timing
    double m_spareGaussian = 0.0;
    bool m_haveSpare = false;

    double m_level;
    double m_noise;
    double m_drift = 0.0;
    double m_driftOffset = 0.0;
    double m_lastBase;
    bool m_offscale = false;

    double m_transitionFrom = 0.0;
    const std::vector<double>* m_transition = nullptr;  // share of the distance still to go, per reading
    std::size_t m_transitionStep = 0;

    int m_brokenPending = 0;
    int m_brokenSent = 0;
};

}  // namespace tavo::sim
