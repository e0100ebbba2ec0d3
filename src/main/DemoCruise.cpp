#include "main/DemoCruise.h"

#include "cruisedb/CruiseDatabase.h"

namespace tavo {
namespace {

// Station 006 as its save left it: a cast inshore of the demo's, a shallower chlorophyll maximum.
CruiseStation StationBefore(const std::string& cruise) {
    CruiseStation s;
    s.cruise = cruise;
    s.procNumber = "006";
    s.lineStation = "093.3 028.0";  // as its CTD header named it
    s.line = "093.3";
    s.station = "028.0";
    s.castType = "ROS";
    s.operatorInitials = "TQA";
    s.runDate = "2007-07-09T23:05:20";
    s.filtrationTime = "2007-07-10T01:12:40";
    s.latitude = 32.9550;
    s.longitude = -117.3050;
    s.utcTrip = "2007-07-10T05:02:10Z";
    s.utcTripSource = kUtcFromNmea;
    struct Bottle {
        double depth;
        double chla;
        double phaeo;
        const char* qc;
    };
    const Bottle bottles[] = {{100, 0.412, 0.268, ""}, {75, 1.205, 0.501, ""}, {50, 2.318, 0.744, ""},
                              {30, 1.744, 0.702, "*"}, {10, 0.961, 0.310, ""}, {2, 0.803, 0.251, ""}};
    int row = 0;
    for (const Bottle& b : bottles) {
        CruiseSampleRow r;
        r.row = ++row;
        r.vial = std::to_string(17 + row);
        r.bottle = std::to_string(row);
        r.depthM = b.depth;
        r.filteredMl = 138;
        r.extractMl = 8;
        r.chlaUgL = b.chla;
        r.phaeoUgL = b.phaeo;
        r.acidRatio = 1 + b.chla / (b.chla + b.phaeo);
        r.qc = b.qc;
        s.samples.push_back(r);
    }
    return s;
}

}  // namespace

bool WriteDemoCruiseDatabase(const std::filesystem::path& home, const std::string& cruise,
                             std::string& error) {
    try {
        auto db = OpenCruiseDatabase(home / "cruises" / CruiseDatabaseFileName(cruise));
        WriteCruiseStations(*db, {StationBefore(cruise)});
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace tavo
