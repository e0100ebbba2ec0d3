#include "main/DemoStation.h"

#include "calibration/CalibrationMath.h"
#include "calibration/CalibrationSheet.h"

namespace tavo {
namespace {

// As the configuration template has them (lines 7, 8, 18 and 19), and the simulator's blank.
constexpr double kDoorFactor = 0.00987;
constexpr double kTau = 2.011;
constexpr double kFilteredMl = 138;
constexpr double kExtractionMl = 8;
constexpr double kBlank = 0.005;
constexpr double kA664 = 0.702;
constexpr double kA750 = 0.003;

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

const std::vector<double>& DemoDilutions() {
    static const std::vector<double> dilutions = {6400, 3200, 1600, 800, 400};
    return dilutions;
}

CuvetteReadings StandardReadingsFor(double dilution) {
    const double concentration = PrimaryConcentrationMgL(kA664, kA750, kAcetoneCoefficient, 1) * 1000 / dilution;
    const double d1 = concentration / kDemoCalibrationF;
    return {d1 + kBlank, d1 / kDemoCalibrationTau + kBlank};
}

std::vector<std::string> DemoCalibrationSheet() {
    std::vector<std::string> lines = {
        "# The demo's CAL run: the primary standard diluted 400 to 6400 times.",
        "a664 = " + SheetNumber(kA664),
        "a750 = " + SheetNumber(kA750),
        "path_cm = 1",
        "coefficient = " + SheetNumber(kAcetoneCoefficient),
        "bandwidth_nm = 2",
        "date = 2007-07-09",
    };
    int row = 0;
    for (const double dilution : DemoDilutions())
        lines.push_back(std::to_string(++row) + ", dilution = " + SheetNumber(dilution));
    return lines;
}

}  // namespace tavo
