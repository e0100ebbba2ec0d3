#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cruisedb/CruiseCalibration.h"
#include "cruisedb/Sqlite.h"

namespace tavo {

// Writes the calibration of its CAL run in one transaction, in place of an earlier one of the same
// run (which keeps its id, so the stations that name it still do); returns the id.
long long WriteCruiseCalibration(sql::Database& db, const CruiseCalibration& calibration);

// Every calibration with its points and references, in the order they were made.
std::vector<CruiseCalibration> ReadCruiseCalibrations(sql::Database& db);

// The calibrations of from into to, with their ids (a rebuilt database keeps them).
void CopyCruiseCalibrations(sql::Database& from, sql::Database& to);

// The final values of one station (cruise, processing number), from the calibrations before and
// after the cruise; the values computed at sea stay beside them.
struct FinalSample {
    int row = 0;
    std::optional<double> chlaUgL, phaeoUgL;
};
struct FinalStation {
    std::string cruise, procNumber;
    double f = 0, tau = 0;
    std::string method;  // "mean" or "interpolated"
    long long preCalibration = 0, postCalibration = 0;
    std::vector<FinalSample> samples;
};
void WriteFinalValues(sql::Database& db, const std::vector<FinalStation>& stations);

// The final chlorophyll a and phaeopigment of every sample row, by processing number and row.
struct FinalValueRow {
    std::string procNumber;
    int cast = 1;
    int row = 0;
    std::string vial, bottle;
    std::optional<double> chlaUgL, phaeoUgL;
};
std::vector<FinalValueRow> ReadFinalValues(sql::Database& db);

// The calibrations a cruise's final values were made from, as tavo --cruise-finalize left them on
// its stations; none before it (or in a database that cannot be read). cruise is the database's
// text (UTF-8).
struct FinalCalibrations {
    CruiseCalibration pre, post;
    std::string method;  // "mean" or "interpolated"
};
std::optional<FinalCalibrations> ReadFinalCalibrations(sql::Database& db, const std::string& cruise);

}  // namespace tavo
