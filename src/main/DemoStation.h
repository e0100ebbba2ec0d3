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

}  // namespace tavo
