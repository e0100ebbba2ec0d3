#include "output/CruiseRebuild.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "common/NumberOf.h"
#include "common/Text.h"
#include "cruisedb/CheckedVfs.h"
#include "cruisedb/CruiseCalibrations.h"
#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/StoredText.h"
#include "model/Configuration.h"
#include "output/CruiseRecord.h"
#include "output/DatabaseExports.h"
#include "station/CtdImport.h"
#include "station/CtdPosition.h"
#include "station/StationFileLayout.h"
#include "station/StationFiles.h"

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

namespace tavo {
namespace {

constexpr std::size_t kHeaderLines = 5;
constexpr std::size_t kReportLeftWidth = 34;
constexpr std::size_t kReportRowWidth = 75;
constexpr std::size_t kReportFieldWidths[] = {8, 6, 6, 6, 5, 8, 8, 8, 8, 7, 5};
constexpr std::size_t kLongExportFields = 48;
constexpr std::string_view kEarlierExtractionVolume = "8";  // what earlier versions wrote for every sample

std::vector<std::string> Fields(const std::string& line, char separator = ' ') {
    std::vector<std::string> fields;
    std::string field;
    bool any = false;
    for (const char c : line) {
        if (c == separator) {
            if (separator != ' ' || any) fields.push_back(field);
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (separator != ' ' || any) fields.push_back(field);
    return fields;
}

std::string Field(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? Trim(fields[index]) : std::string();
}


std::string Unescaped(std::string text) {
    for (const auto& [reference, character] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                               {"&gt;", ">"},
                                               {"&quot;", "\""},
                                               {"&amp;", "&"}}) {
        for (std::size_t at = 0; (at = text.find(reference, at)) != std::string::npos; at += character.size())
            text.replace(at, reference.size(), character);
    }
    return text;
}

// The fields of one report row: V#, S#, Dpt, FilV, ExV, Rb, Ra, Chla, Phaeo, AcidR, QC.
std::optional<std::vector<std::string>> ReportRowFields(const std::string& line) {
    std::vector<std::string> fields;
    if (line.size() == kReportRowWidth) {
        std::size_t at = 0;
        for (const std::size_t width : kReportFieldWidths) {
            fields.push_back(Trim(line.substr(at, width)));
            at += width;
        }
        return fields;
    }
    fields = Fields(line);  // a text wider than its column: the blanks still separate
    if (fields.size() == 10) fields.emplace_back();
    if (fields.size() != 11) return std::nullopt;
    return fields;
}

struct Report {
    std::string operatorInitials;
    std::string readTime;
    std::string lowCoproId, highCoproId;
    std::optional<double> lowCoproBegin, lowCoproEnd, highCoproBegin, highCoproEnd;
    std::vector<std::optional<std::vector<std::string>>> rows;
};


std::optional<Report> ReadReport(const std::vector<std::string>& html) {
    Report report;
    bool inRows = false;
    int copros = 0;
    for (const std::string& escaped : html) {
        const std::string line = Unescaped(escaped);
        if (inRows) {
            if (line.rfind("</pre>", 0) == 0) return report;
            report.rows.push_back(ReportRowFields(line));
        } else if (line.rfind("    ====", 0) == 0) {
            inRows = true;
        } else if (line.rfind("    Read by: ", 0) == 0) {
            report.operatorInitials = Trim(line.substr(13, kReportLeftWidth - 13));
        } else if (line.rfind("    Read: ", 0) == 0) {
            report.readTime = IsoLocal(Trim(line.substr(10, kReportLeftWidth - 10)));
        } else if (Contains(line, "Copro ") && line.rfind(std::string(kReportLeftWidth, ' '), 0) == 0) {
            const bool low = copros++ == 0;
            if (const std::optional<ReportCopro> copro = ReportCoproOf(line)) {
                if (low) {
                    report.lowCoproId = copro->id;
                    report.lowCoproBegin = copro->begin;
                    report.lowCoproEnd = copro->end;
                } else {
                    report.highCoproId = copro->id;
                    report.highCoproBegin = copro->begin;
                    report.highCoproEnd = copro->end;
                }
            }
        }
    }
    return std::nullopt;
}

// The date and time of the reading log's last timer line up to the save (LogStamp then).
std::string RunDate(const std::vector<std::string>& log, const std::string& readTime) {
    std::string last;
    for (const std::string& line : log) {
        const std::vector<std::string> fields = Fields(line, ',');
        if (fields.size() < 14) continue;
        const std::string stamp = IsoLocal(fields[3] + " " + fields[4]);
        if (stamp.empty() || (!readTime.empty() && stamp > readTime)) continue;
        last = stamp;
    }
    return last;
}

struct StationFile {
    std::string name;  // "chl007"
    std::string path;  // the program's path text
    int number = 0;
};

std::vector<StationFile> StationFilesOf(Program& program) {
    std::vector<StationFile> found;
    std::error_code error;
    const std::string dataPath = program.shared.DataPath;
    for (const auto& entry : std::filesystem::directory_iterator(program.files.NativePath(dataPath), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != 6 || Upper(name.substr(0, 3)) != "CHL") continue;
        if (!std::all_of(name.begin() + 3, name.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        found.push_back({name, dataPath + name, std::stoi(name.substr(3))});
    }
    std::sort(found.begin(), found.end(),
              [](const StationFile& a, const StationFile& b) { return a.number < b.number; });
    return found;
}

std::string ProcText(int number) {
    return PadText(std::to_string(number), 3, "L", "0");
}


// The header fields of a station file: five lines, then its sample lines.
CruiseStation StationHeader(Program& program, const std::vector<std::string>& header,
                            const std::string& proc) {
    CruiseStation s;
    s.cruise = Trim(program.shared.CruiseCode);
    s.procNumber = proc;
    s.lineStation = Trim(header[0]);
    const auto [line, station] = LineAndStation(s.lineStation);
    s.line = Trim(line);
    s.station = Trim(station);
    s.fluorometer = Trim(header[1]);
    s.beginBlank = StoredNumber(Field(Fields(header[2]), 0));
    s.endBlank = StoredNumber(Field(Fields(header[3]), 0));
    const std::vector<std::string> last = Fields(header[4]);
    s.calibrationF = StoredNumber(Field(last, 2));
    s.calibrationTau = StoredNumber(Field(last, 3));
    s.programVersion = TAVO_VERSION;
    return s;
}

void AddCtdFacts(Program& program, CruiseStation& s) {
    program.station.ProcNumber = s.procNumber;
    const CtdFacts facts = CtdFactsOfFiles(program);
    s.castType = facts.CastType;
    s.latitude = facts.Latitude;
    s.longitude = facts.Longitude;
    s.utcTrip = facts.UtcTrip;
    s.utcTripSource = facts.UtcTripSource;
}

void AddReport(CruiseStation& s, const Report& report, const std::string& filtrationTime) {
    s.operatorInitials = report.operatorInitials;
    s.readTime = report.readTime;
    s.filtrationTime = filtrationTime;
    s.lowCoproId = report.lowCoproId;
    s.lowCoproBegin = report.lowCoproBegin;
    s.lowCoproEnd = report.lowCoproEnd;
    s.highCoproId = report.highCoproId;
    s.highCoproBegin = report.highCoproBegin;
    s.highCoproEnd = report.highCoproEnd;
}

bool SameValue(const std::optional<double>& a, const std::optional<double>& b) {
    constexpr double kLastDigit = 0.00005;  // the readings' fourth decimal, as both files write them
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < kLastDigit);
}

// The report row t was written from the same row as the station file's sample r: a save cut short
// between the two leaves a report of the save before, or none. A file's volume "8" may be one of an
// earlier version, which wrote it for every sample: the report then tells the row's own.
bool SameSample(const CruiseSampleRow& r, const std::string& fileVolume, const std::vector<std::string>& t) {
    return t[1] == r.bottle && SameValue(StoredNumber(t[2]), r.depthM) && SameValue(StoredNumber(t[3]), r.filteredMl) &&
           (fileVolume == kEarlierExtractionVolume || SameValue(StoredNumber(t[4]), r.extractMl)) &&
           SameValue(StoredNumber(t[5]), r.rb) && SameValue(StoredNumber(t[6]), r.ra);
}

// Sample rows from the station file's lines, completed by the report row of the same sample; the
// number of rows that found none.
int AddSamples(CruiseStation& s, const std::vector<std::string>& lines, std::size_t from, int firstRow,
               const Report* report, std::size_t firstReportRow) {
    int unmatched = 0;
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::vector<std::string> f = SampleLineFields(lines[i]);
        CruiseSampleRow r;
        r.row = firstRow + static_cast<int>(i - from);
        r.bottle = Field(f, 1);
        r.depthM = StoredNumber(Field(f, 2));
        r.filteredMl = StoredNumber(Field(f, 3));
        r.extractMl = StoredNumber(Field(f, 4));
        r.rb = StoredReadingValue(Field(f, 7));
        r.ra = StoredReadingValue(Field(f, 8));
        const std::size_t reportRow = firstReportRow + (i - from);
        if (report && reportRow < report->rows.size() && report->rows[reportRow] &&
            SameSample(r, Field(f, 4), *report->rows[reportRow])) {
            const std::vector<std::string>& t = *report->rows[reportRow];
            r.vial = t[0];
            r.extractMl = StoredNumber(t[4]);
            r.chlaUgL = StoredNumber(t[7]);
            r.phaeoUgL = StoredNumber(t[8]);
            r.acidRatio = StoredNumber(t[9]);
            r.qc = t[10];
        } else {
            ++unmatched;
        }
        s.samples.push_back(std::move(r));
    }
    return unmatched;
}

void NoteIncomplete(std::vector<RebuildSkip>* incomplete, const std::string& file, int unmatched,
                    const std::string& reportName, bool reportThere) {
    if (!incomplete || unmatched == 0) return;
    incomplete->push_back(
        {file, (reportThere ? "its report " + reportName + " is of another save: " : "no report " + reportName + ": ") +
                   std::to_string(unmatched) + (unmatched == 1 ? " sample" : " samples") +
                   " without vial, Chla, Phaeo or QC"});
}

// The remarks of the last save's rows, the filtration time and the average blank, from the long
// station export when database output was on.
void AddExportFields(Program& program, std::vector<CruiseStation*> casts, int proc) {
    const std::string path =
        program.shared.DataPath + Trim(program.shared.CruiseCode) + ProcText(proc) + "Chldb1.csv";
    const auto lines = program.files.ReadLines(path);
    std::size_t rows = 0;
    for (const CruiseStation* s : casts) rows += s->samples.size();
    if (!lines || lines->size() < rows + 1) return;
    std::size_t at = lines->size() - rows;
    for (CruiseStation* s : casts) {
        bool first = true;
        for (CruiseSampleRow& r : s->samples) {
            const std::vector<std::string> f = Fields((*lines)[at++], ',');
            if (f.size() != kLongExportFields || f[4] != r.bottle || f[5] != r.vial) continue;
            r.filtCom = f[45];
            r.readCom = f[46];
            if (!first) continue;
            first = false;
            s->filtrationTime = IsoLocal(f[15] + " " + f[16]);
            s->averageBlank = StoredNumber(f[31]);
        }
    }
}

// What the files cannot tell stays unknown: the filtration time of a station without its own bottle
// marks (the report shows the station before's) or of a lab run, and end readings of 0 (never read).
void KeepFactsOnly(Program& program, CruiseStation& s) {
    const CtdFacts facts = CtdFactsOfFiles(program, s.procNumber);
    AddBottleTrips(s, facts);
    if (!facts.HasMark || IsLabOrCalRun(s.lineStation, s.procNumber)) s.filtrationTime.clear();
    for (std::optional<double>* end : {&s.endBlank, &s.lowCoproEnd, &s.highCoproEnd})
        if (*end && **end <= 0) end->reset();
}

struct CastFile {
    int number = 0;
    std::vector<std::string> lines;
};

// The first station file after number after whose sample lines are the report's rows from..end.
std::optional<CastFile> CastFileOf(Program& program, const std::vector<StationFile>& files, int after,
                                   const Report& report, std::size_t from, std::size_t end) {
    for (const StationFile& file : files) {
        if (file.number <= after) continue;
        const auto lines = program.files.ReadLines(file.path);
        if (!lines || lines->size() != kHeaderLines + (end - from)) continue;
        bool same = true;
        for (std::size_t i = from; same && i < end; ++i)
            same = report.rows[i] &&
                   Field(SampleLineFields((*lines)[kHeaderLines + i - from]), 1) == (*report.rows[i])[1];
        if (same) return CastFile{file.number, *lines};
    }
    return std::nullopt;
}

}  // namespace

// "09000" as the station file keeps a reading: "0.9000".
std::optional<double> StoredReadingValue(const std::string& digits) {
    if (digits.size() < 5) return std::nullopt;
    return StoredNumber(digits.substr(0, digits.size() - 4) + "." + digits.substr(digits.size() - 4));
}

// A station file's sample line as the station load splits it: at its blanks, or, for a line of an
// earlier version whose fields touch ("  09100.5"), at the layout's widths.
std::vector<std::string> SampleLineFields(const std::string& line) {
    std::vector<std::string> fields = Fields(line);
    if (fields.size() != kStoredSampleFields)
        if (const auto fixed = FixedWidthSampleFields(line)) fields.assign(fixed->begin(), fixed->end());
    return fields;
}

std::optional<ReportCopro> ReportCoproOf(const std::string& line) {
    const std::string right = Trim(line.substr(std::min(line.size(), kReportLeftWidth)));
    const std::size_t colon = right.find(": ");
    if (right.rfind("Copro ", 0) != 0 || colon == std::string::npos) return std::nullopt;
    ReportCopro copro;
    copro.id = Trim(right.substr(6, colon - 6));
    const std::string values = right.substr(colon + 2);
    const std::size_t slash = values.find('/');
    copro.begin = StoredNumber(values.substr(0, slash));
    if (slash != std::string::npos) copro.end = StoredNumber(values.substr(slash + 1));
    return copro;
}

std::vector<CruiseStation> StationsFromFiles(Program& program, std::vector<RebuildSkip>& skipped,
                                             const RebuildProgress& progress, std::vector<RebuildSkip>* incomplete) {
    // Only read here: each folder is listed once for the names looked up without regard to case,
    // not again for every file that is missing.
    const ListingsKept listings(program.files.Mapper());
    const std::vector<StationFile> files = StationFilesOf(program);
    std::map<int, CruiseStation> stations;
    int done = 0;
    for (const StationFile& file : files) {
        if (progress) progress(done, static_cast<int>(files.size()));
        ++done;
        if (stations.count(file.number)) continue;  // the second cast of the station before it
        std::string why;
        const auto lines = program.files.ReadLines(file.path, &why);
        if (!lines) {
            skipped.push_back({file.name, "does not load: " + (why.empty() ? "unreadable" : why)});
            continue;
        }
        if (lines->size() <= kHeaderLines) {
            skipped.push_back({file.name, "does not load: no sample lines"});
            continue;
        }
        if (Field(SampleLineFields((*lines)[kHeaderLines]), 7).empty()) {
            skipped.push_back({file.name, "a base file never run"});
            continue;
        }
        const std::string proc = ProcText(file.number);
        CruiseStation first = StationHeader(program, *lines, proc);
        AddCtdFacts(program, first);
        const auto html = program.files.ReadLines(program.shared.DataPath + file.name + ".htm");
        const std::optional<Report> report = html ? ReadReport(*html) : std::nullopt;
        std::string filtration;
        if (html)
            for (const std::string& line : *html)
                if (line.rfind("    Filtered: ", 0) == 0)
                    filtration = IsoLocal(Trim(line.substr(14, kReportLeftWidth - 14)));
        if (report) AddReport(first, *report, filtration);
        if (const auto log = program.files.ReadLines(program.shared.DataPath + file.name + ".csv"))
            first.runDate = RunDate(*log, first.readTime);
        const std::string reportName = file.name + ".htm";
        NoteIncomplete(incomplete, file.name, AddSamples(first, *lines, kHeaderLines, 1, report ? &*report : nullptr, 0),
                       reportName, report.has_value());
        std::vector<CruiseStation*> casts = {&stations[file.number]};
        stations[file.number] = std::move(first);
        // The report's rows after this file's own: further casts of the table, each saved under the
        // next processing number whose file was free then, in the file that holds exactly its rows.
        std::size_t at = stations[file.number].samples.size();
        int after = file.number;
        while (report && at < report->rows.size()) {
            std::size_t end = at + 1;
            while (end < report->rows.size() &&
                   !(report->rows[end] && NumberOf((*report->rows[end])[1]) == 1))
                ++end;
            const auto castFile = CastFileOf(program, files, after, *report, at, end);
            if (!castFile) break;
            CruiseStation cast = StationHeader(program, castFile->lines, ProcText(castFile->number));
            cast.cast = static_cast<int>(casts.size()) + 1;
            AddCtdFacts(program, cast);
            AddReport(cast, *report, filtration);
            cast.runDate = stations[file.number].runDate;
            NoteIncomplete(incomplete, "chl" + ProcText(castFile->number),
                           AddSamples(cast, castFile->lines, kHeaderLines, static_cast<int>(at) + 1, &*report, at),
                           reportName, true);
            stations[castFile->number] = std::move(cast);
            casts.push_back(&stations[castFile->number]);
            at = end;
            after = castFile->number;
        }
        AddExportFields(program, casts, file.number);
    }
    if (progress) progress(done, static_cast<int>(files.size()));
    std::vector<CruiseStation> list;
    for (auto& [number, station] : stations) {
        KeepFactsOnly(program, station);
        list.push_back(std::move(station));
    }
    return list;
}

RebuildResult RebuildCruiseDatabase(Program& program, const RebuildProgress& progress) {
    RebuildResult result;
    const std::filesystem::path file = CruiseDatabasePath(program);
    result.database = file.string();
    const std::vector<CruiseStation> stations =
        StationsFromFiles(program, result.skipped, progress, &result.incomplete);
    result.stations = static_cast<int>(stations.size());
    for (const CruiseStation& s : stations) result.samples += static_cast<int>(s.samples.size());
    const std::filesystem::path scratch = file.parent_path() / ("." + file.filename().string() + ".rebuild");
    std::error_code ignored;
    try {
        std::filesystem::remove(scratch, ignored);
        {
            const auto built = OpenCruiseDatabase(scratch, CruiseDatabaseVfs());
            const auto db = OpenCruiseDatabase(file, CruiseDatabaseVfs());
            // The calibrations are in no station file: they stay, and the stations find theirs.
            CopyCruiseCalibrations(*db, *built);
            WriteCruiseStations(*built, stations);
            // Readers of the database see the old cruise or the rebuilt one, never a mixture.
            built->CopyInto(*db);
            const std::string copy = program.files.NativePath(CruiseDatabaseCopyPath(program));
            if (std::filesystem::weakly_canonical(copy, ignored) !=
                std::filesystem::weakly_canonical(file, ignored))
                CopyCruiseDatabase(*db, copy, CruiseDatabaseVfs());
        }
    } catch (const DatabaseRefused& refused) {
        result.error = "it " + std::string(refused.what()) + "; trying again will not help: " + refused.Remedy();
    } catch (const sql::Error& error) {
        result.error = error.what();
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(scratch.string() + suffix, ignored);
    return result;
}

}  // namespace tavo
