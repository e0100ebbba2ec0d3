#include "main/DemoStation.h"

namespace tavo {
namespace {

// As the configuration template has them (lines 7, 8, 18 and 19), and the simulator's blank.
constexpr double kDoorFactor = 0.00987;
constexpr double kTau = 2.011;
constexpr double kFilteredMl = 138;
constexpr double kExtractionMl = 8;
constexpr double kBlank = 0.005;

}  // namespace

const std::vector<DemoSample>& DemoSamples() {
    static const std::vector<DemoSample> samples = {
        {100, 0.262, 1.50}, {75, 0.884, 1.62},
        {50, 1.452, 1.73},  {30, 1.108, 1.55},  // under the 1.6 of its band: flagged "*"
        {10, 0.617, 1.83},  {2, 0.548, 1.86},
    };
    return samples;
}

CuvetteReadings ReadingsFor(const DemoSample& sample) {
    // Chla = (d1 - d2) g F with d2 = d1 / AcidR, d1 and d2 the readings less the blank.
    const double g = kExtractionMl / (kFilteredMl / 1000) * kTau / (kTau - 1);
    const double d1 = sample.chla / ((1 - 1 / sample.acidRatio) * g * kDoorFactor);
    return {d1 + kBlank, d1 / sample.acidRatio + kBlank};
}

}  // namespace tavo
