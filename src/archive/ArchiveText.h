#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cruisedb/CruiseSample.h"

namespace tavo {

// A UTC time as the archive files write it, taken from an ISO 8601 text ("2007-07-10T13:05:33Z").
struct UtcTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    std::string Date() const;  // "20070710"
    std::string Time() const;  // "13:05:33"
    std::string Iso() const;   // "2007-07-10T13:05:33.000"
    long long Key() const;     // orders times
};

// Nothing when the text is empty or not a UTC time of the form yyyy-mm-ddThh:mm:ss[Z].
std::optional<UtcTime> ParseUtc(std::string_view iso);

// The lower limits of detection of the cruise's results in mg/m^3: none is established until a
// calibration of the fluorometer gives one.
struct DetectionLimits {
    std::optional<double> chla;
    std::optional<double> phaeo;
};

// The sample's bottle number (S#) as a plain integer ("05" is 5, "7 a" 7), nothing when its leading
// number is not a whole one from 1 up.
std::optional<long> BottleNumber(const CruiseSample& sample);

// The time of the sample: its bottle's own trip, else its cast's.
std::optional<UtcTime> SampleTime(const CruiseSample& sample);

// One cast of the cruise: its samples in the order the database gives them.
struct CruiseCast {
    std::string procNumber;
    int cast = 1;
    std::string label;  // "93.3 30.0", or "Cast 007" when the station has no line and station
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::vector<const CruiseSample*> samples;
    long long revision = -1;  // the database's revision of its station; -1 when not known
    int slot = -1;            // where the parts made of it are kept (archive/ArchiveCache.h)
};

// The casts in processing order (processing number, then cast), each with the first position its
// samples give.
std::vector<CruiseCast> CastsOf(const std::vector<CruiseSample>& samples);

// The station a sample belongs to as people name it: line and station, else the cast.
std::string StationLabel(const CruiseSample& sample);

// The cruise code as the start of an archive file's name: letters, digits, "-", "_" and "." only,
// every other character "_", so no code can lead the file out of its folder; "cruise" for none.
std::string ArchiveFileStem(std::string_view cruise);

// Lines joined by CR LF into one element of a file's lines (no CR LF after the last), so a file made
// of kept parts copies one text a cast; the file's bytes are the same.
std::string JoinedLines(const std::vector<std::string>& lines);
// Every element holding several lines (a part of JoinedLines) split into its lines again.
std::vector<std::string> SplitLines(std::vector<std::string> parts);

// value with decimals places; never "-0.000".
std::string Fixed(double value, int decimals);
// At most decimals places, trailing zeros dropped: 100, 2.5.
std::string Trimmed(double value, int decimals);

// Text for an HTML or SVG page: markup characters as character references, every character
// outside ASCII as a numeric reference (the text is UTF-8; a broken byte becomes U+FFFD), control
// characters as blanks, so any text stays text and the page is plain ASCII.
std::string EscapeXml(std::string_view utf8);

// Text as plain ASCII: letters with accents lose them, any other character becomes "_".
std::string AsciiText(std::string_view utf8);

}  // namespace tavo
