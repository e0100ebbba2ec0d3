#pragma once

#include <string>
#include <vector>

namespace tavo {

// One bottle of the demo cast and what its extract should come out as.
struct DemoSample {
    int depth = 0;  // metres
    double chla = 0.0;
    double acidRatio = 0.0;  // the AcidR the program computes
};

// The demo cast, deepest bottle first: a chlorophyll maximum at 50 m, phaeopigment gaining with
// depth, acid ratios inside the QC band of their depth but for one sample a little under it. Each
// sample falls far enough with the acid for the program to see the acid go in by itself.
const std::vector<DemoSample>& DemoSamples();

// What the fluorometer reads of a sample before and after the acid.
struct CuvetteReadings {
    double rb = 0.0;
    double ra = 0.0;
};

// The readings that give the sample's results with the demo's calibration and volumes (the
// configuration template's F, tau, filtered and extraction volumes) over the simulator's blank.
CuvetteReadings ReadingsFor(const DemoSample& sample);

// The demo's CAL run: a dilution series of a primary standard (A664 0.702, A750 0.003 in a 1 cm
// cell of 90 % acetone) that the simulator reads with a known F and tau, which the calibration
// of the run must find back.
inline constexpr double kDemoCalibrationF = 0.5;  // ug/L of extract per fluorometer unit
inline constexpr double kDemoCalibrationTau = 1.95;
inline constexpr const char* kDemoCalibrationRun = "990";
const std::vector<double>& DemoDilutions();
// What the fluorometer reads of the primary standard diluted this many times.
CuvetteReadings StandardReadingsFor(double dilution);
// The calibration sheet of the run as the analyst types it in.
std::vector<std::string> DemoCalibrationSheet();

}  // namespace tavo
