#include "output/CruiseRecord.h"

#include <charconv>
#include <filesystem>

#include "common/DateTime.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "cruisedb/CheckedVfs.h"
#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/StoredText.h"
#include "model/AquireScreen.h"
#include "output/DatabaseExports.h"
#include "output/StationReport.h"
#include "output/StationSave.h"
#include "station/CtdImport.h"
#include "station/CtdPosition.h"
#include "station/StationFiles.h"

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

namespace tavo {
namespace {

constexpr double kSkipped = -99.0;
constexpr int kEndBlankBox = 1;
constexpr int kEndValuesRecord = 3;  // the station file's end values line, as loaded

std::string FirstField(const std::vector<std::string>& lines, std::size_t index) {
    if (index >= lines.size()) return {};
    const std::string line = Trim(lines[index]);
    return line.substr(0, line.find(' '));
}

std::string StationNames(const std::vector<CruiseStation>& stations) {
    std::string names;
    for (const CruiseStation& s : stations) names += (names.empty() ? "" : " and ") + s.procNumber;
    return names;
}

void Say(Program& program, const std::string& text) {
    Ask(program, text, kCruiseDatabaseTitle, Buttons::OK, Icon::Warning);
}

}  // namespace

std::optional<double> StoredNumber(std::string_view text) {
    const std::string t = Trim(std::string(text));
    if (t.empty()) return std::nullopt;
    double value = 0;
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, t.data() + t.size(), value);
    if (error != std::errc() || end != t.data() + t.size()) return std::nullopt;
    if (value == kSkipped) return std::nullopt;
    return value;
}

std::optional<double> EndReading(std::string_view text) {
    const auto value = StoredNumber(text);
    if (value && *value <= 0) return std::nullopt;
    return value;
}

std::string IsoLocal(std::string_view text) {
    std::string t(text);
    for (char& c : t)
        if (c == ',') c = ' ';
    const auto when = ParseDateTime(Trim(t));
    if (!when) return {};
    return IsoLocal(*when);
}

std::string IsoLocal(const DateTime& when) {
    std::string iso = IsoUtc(when);
    iso.pop_back();  // no "Z": the ship's clock
    return iso;
}

CruiseStation CruiseStationOfSave(Program& program, const std::vector<std::string>& headerLines, int cast) {
    const ReportHeaderFields report = ReportHeaderOf(program);
    CruiseStation s;
    s.cruise = report.cruiseCode;
    s.procNumber = program.station.ProcNumber;
    s.cast = cast;
    s.lineStation = Trim(report.lineSta);
    const auto [line, station] = LineAndStation(s.lineStation);
    s.line = Trim(line);
    s.station = Trim(station);
    // A second cast is another CTD cast, under the next processing number: its own CTD files.
    const CtdFacts ctd = cast == 1 ? program.station.ctd : CtdFactsOfFiles(program);
    s.castType = ctd.CastType;
    s.operatorInitials = Trim(report.initials);
    s.fluorometer = Trim(report.fluorometer);
    s.runDate = IsoLocal(program.run.LogStamp);
    s.readTime = IsoLocal(report.read);
    // A lab run is not filtered; a station without its own marks shows the station before's time.
    if (!IsLabOrCalRun(s.lineStation, s.procNumber) && FiltrationIsOwn(program))
        s.filtrationTime = IsoLocal(FiltrationShown(program));
    s.beginBlank = StoredNumber(FirstField(headerLines, 2));
    // The station file keeps an end blank never read as 0 or as the begin blank: not a reading.
    const bool endBlankRead = NumberOf(BlankBox(program, kEndBlankBox).text) > 0 ||
                              NumberOf(program.station.records.Field(kEndValuesRecord, 0)) > 0;
    if (endBlankRead) s.endBlank = StoredNumber(FirstField(headerLines, 3));
    s.averageBlank = StoredNumber(StaInfo(program, 11).text);
    s.lowCoproId = report.lowCoproId;
    s.lowCoproBegin = StoredNumber(report.lowCopro);
    s.lowCoproEnd = EndReading(report.lowCoproEnd);
    s.highCoproId = report.highCoproId;
    s.highCoproBegin = StoredNumber(report.highCopro);
    s.highCoproEnd = EndReading(report.highCoproEnd);
    // The solid standards' boxes: low 2 and 3, high 4 and 5 (begin, end).
    s.lowStandardBegin = StoredNumber(BlankBox(program, 2).text);
    s.lowStandardEnd = StoredNumber(BlankBox(program, 3).text);
    s.highStandardBegin = StoredNumber(BlankBox(program, 4).text);
    s.highStandardEnd = StoredNumber(BlankBox(program, 5).text);
    s.calibrationF = StoredNumber(report.f);
    s.calibrationTau = StoredNumber(report.tau);
    s.latitude = ctd.Latitude;
    s.longitude = ctd.Longitude;
    s.utcTrip = ctd.UtcTrip;
    s.utcTripSource = ctd.UtcTripSource;
    s.programVersion = TAVO_VERSION;
    return s;
}

CruiseSampleRow CruiseSampleOfRow(int row, const RowTexts& t, const ReadTimes& times) {
    CruiseSampleRow r;
    r.row = row;
    r.vial = t[kColVial];
    r.bottle = t[kColSample];
    r.depthM = StoredNumber(t[kColDepth]);
    r.filteredMl = StoredNumber(t[kColFilV]);
    r.extractMl = StoredNumber(t[kColExV]);
    r.rb = StoredNumber(t[kColRb]);
    r.ra = StoredNumber(t[kColRa]);
    r.chlaUgL = StoredNumber(t[kColChla]);
    r.phaeoUgL = StoredNumber(t[kColPhaeo]);
    r.acidRatio = StoredNumber(t[kColAcidR]);
    r.qc = t[kColQc];
    r.filtCom = t[kColFiltCom];
    r.readCom = t[kColReadCom];
    // A time only beside a reading the row keeps: a skipped one (-99) has none.
    if (r.rb && times.rb) r.rbTime = IsoLocal(*times.rb);
    if (r.ra && times.ra) r.raTime = IsoLocal(*times.ra);
    return r;
}

void AddBottleTrips(CruiseStation& station, const CtdFacts& ctd) {
    for (CruiseSampleRow& r : station.samples) {
        const std::string bottle = Trim(r.bottle);
        if (bottle.empty() || bottle.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto trip = ctd.BottleTrips.find(WholeNumberOf(bottle));
        if (trip != ctd.BottleTrips.end()) r.tripTime = trip->second;
    }
}

void AddBottleTripsOfSave(Program& program, std::vector<CruiseStation>& stations) {
    for (CruiseStation& s : stations)
        AddBottleTrips(s, s.cast == 1 ? program.station.ctd : CtdFactsOfFiles(program, s.procNumber));
}

std::string CruiseDatabaseCopyPath(Program& program) {
    const std::string folder = WithBackslash(program.shared.BackupDir);
    const std::string file = CruiseDatabasePath(program).filename().string();
    if (!Trim(program.shared.BackupDir).empty() && program.files.FolderHasFile(folder)) return folder + file;
    return "c:\\tavo\\" + file;
}

bool WriteCruiseDatabase(Program& program, const std::vector<CruiseStation>& stations) {
    const std::filesystem::path file = CruiseDatabasePath(program);
    const std::filesystem::path copy = program.files.NativePath(CruiseDatabaseCopyPath(program));
    std::error_code ignored;
    const bool copyIsDatabase =
        std::filesystem::weakly_canonical(copy, ignored) == std::filesystem::weakly_canonical(file, ignored);
    bool written = false;
    RevisionMark before;
    for (;;) {
        try {
            const auto db = OpenCruiseDatabase(file, CruiseDatabaseVfs());
            if (!written) {
                before = CruiseRevisionMark(*db);
                WriteCruiseStations(*db, stations);
            }
            written = true;
            // The copy in the backup folder gets the same stations, or is made anew.
            if (!copyIsDatabase) UpdateCruiseDatabaseCopy(*db, copy, stations, before, CruiseDatabaseVfs());
            return true;
        } catch (const DatabaseRefused& refused) {
            Say(program, "The cruise database " + file.string() + " " + refused.what() + ". Station " +
                             StationNames(stations) +
                             " is not in it, nor in the archive files made from it; the station's files "
                             "are saved as always. Trying again will not help: " +
                             refused.Remedy() + ", then tavo --cruise-rebuild adds the stations from their files.");
            program.shared.ArchiveUnreadableSaid = true;
            return true;
        } catch (const sql::Error& error) {
            if (error.Unusable() && !written) {
                Say(program, "The cruise database " + file.string() + " cannot be opened: " + error.what() +
                                 ". Station " + StationNames(stations) +
                                 " is not in it, nor in the archive files made from it; the station's files "
                                 "are saved as always.");
                program.shared.ArchiveUnreadableSaid = true;  // said here, once
                return true;
            }
        }
        if (Ask(program, std::string(kSaveFailureText), std::string(kSaveFailureTitle), Buttons::OKCancel,
                Icon::None) == Answer::OK)
            continue;
        if (written)
            Say(program, "The copy of the cruise database at " + copy.string() + " misses station " +
                             StationNames(stations) + "; the database itself has it.");
        else
            Say(program, "The cruise database " + file.string() + " misses station " +
                             StationNames(stations) +
                             ". tavo --cruise-rebuild adds it again from the station files.");
        return true;
    }
}

}  // namespace tavo
