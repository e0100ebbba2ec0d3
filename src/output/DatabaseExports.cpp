#include "output/DatabaseExports.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/Text.h"
#include "model/AquireScreen.h"

namespace tavo {
namespace {

constexpr int kShortColumns = 27;

// The exports are never quoted, so no text may end a field or a line early, nor open a quote that
// a CSV reader would run on through the commas after it.
std::string ExportField(const std::string& text) {
    return ReplaceAll(ReplaceAll(BlankControlCharacters(text), ",", ";"), "\"", "'");
}

std::string Joined(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += ExportField(fields[i]);
    }
    return line;
}

const std::string& Cell(const RowTexts& row, int column) {
    return row[static_cast<std::size_t>(column)];
}

ExportStation ExportStationOf(Program& program, const std::string& readDate, const std::string& readTime) {
    ExportStation s;
    s.cruiseCode = Trim(program.shared.CruiseCode);
    s.lineSta = StaInfo(program, 1).text;
    s.procNumber = program.station.ProcNumber;  // "007", as the files of the station are named
    s.blank = BlankBox(program, 0).text;
    s.filtrationDate = StaInfo(program, 9).text;
    s.filtrationTime = StaInfo(program, 10).text;
    s.readDate = readDate;
    s.readTime = readTime;
    s.initials = InitialsBox(program).text;
    s.fluorometer = StaInfo(program, 2).text;
    s.lowCopro = BlankBox(program, 6).text;
    s.highCopro = BlankBox(program, 8).text;
    s.f = StaInfo(program, 3).text;
    s.tau = StaInfo(program, 4).text;
    s.castType = program.station.CastType;
    s.aveBlank = StaInfo(program, 11).text;
    return s;
}

// The box reads "0": it takes the average shown in the header.
void CompleteFromAverage(Control& box, const Control& average) {
    if (Trim(box.text) == "0") box.text = average.text;
}

void CompleteEmptyBlank(Program& program) {
    Control& blank = BlankBox(program, 0);
    if (blank.text.empty()) blank.text = StaInfo(program, 11).text;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// An office program that has the file open (LibreOffice and its kind) leaves a lock file beside it;
// lines appended meanwhile would be lost when it saves the file again.
bool HeldByAnotherProgram(const TextFiles& files, const std::string& path) {
    return files.FolderHasFileNamed(Folder(path), ".~lock." + FileName(path) + "#");
}

// Appends the lines, beginning a file it creates with the header.
bool AppendWithHeader(const TextFiles& files, const std::string& path, std::string_view header,
                      const std::vector<std::string>& lines) {
    if (files.FileExists(path)) return files.AppendLines(path, lines);
    std::vector<std::string> all;
    all.reserve(lines.size() + 1);
    all.emplace_back(header);
    all.insert(all.end(), lines.begin(), lines.end());
    return files.AppendLines(path, all);
}

// Opens the file for appending and closes it again, writing the header into a file it creates.
bool OpenForAppending(const TextFiles& files, const std::string& path, std::string_view header) {
    if (files.FileExists(path) || header.empty()) return files.AppendLines(path, {});
    return files.AppendLines(path, {std::string(header)});
}

}  // namespace

std::pair<std::string, std::string> LineAndStation(std::string_view lineSta) {
    std::size_t separator = lineSta.find(' ');
    if (separator == std::string_view::npos) separator = lineSta.find('.');
    if (separator == std::string_view::npos) return {std::string(lineSta), std::string()};
    return {std::string(lineSta.substr(0, separator)), std::string(lineSta.substr(separator + 1))};
}

std::string TwentyFourHourTime(std::string_view longTime) {
    std::string time = Trim(longTime);
    const std::string upper = Upper(time);
    const bool pm = EndsWith(upper, "PM");
    if (!pm && !EndsWith(upper, "AM")) return time;
    time = Trim(time.substr(0, time.size() - 2));
    const std::size_t colon = time.find(':');
    const std::string hourText = time.substr(0, colon);
    if (hourText.empty() || hourText.size() > 2 ||
        !std::all_of(hourText.begin(), hourText.end(), [](unsigned char c) { return std::isdigit(c); }))
        return time;
    int hour = std::stoi(hourText) % 12;
    if (pm) hour += 12;
    return std::to_string(hour) + (colon == std::string::npos ? std::string() : time.substr(colon));
}

std::string ShortExportLine(const ExportStation& s, const RowTexts& row) {
    std::vector<std::string> fields;
    fields.reserve(kShortColumns);
    fields.push_back(s.cruiseCode);
    // Without a station part the station field stays empty: every line has the header's columns.
    const auto [line, station] = LineAndStation(s.lineSta);
    fields.push_back(line);
    fields.push_back(station);
    for (const std::string& field : {s.procNumber,
                                     Cell(row, kColSample),
                                     Cell(row, kColVial),
                                     Cell(row, kColFilV),
                                     Cell(row, kColExV),
                                     s.blank,
                                     Cell(row, kColRb),
                                     Cell(row, kColRa),
                                     Cell(row, kColChla),
                                     Cell(row, kColDepth),
                                     s.filtrationDate,
                                     s.filtrationTime,
                                     s.readDate,
                                     s.readTime,
                                     s.initials,
                                     s.fluorometer,
                                     s.lowCopro,
                                     s.highCopro,
                                     s.f,
                                     s.tau,
                                     s.castType,
                                     Cell(row, kColFlV),
                                     Cell(row, kColFiltCom),
                                     Cell(row, kColReadCom)})
        fields.push_back(field);
    return Joined(fields);
}

std::string LongExportLine(const ExportStation& s, const RowTexts* row) {
    static const RowTexts kNoRow{};
    const RowTexts& r = row ? *row : kNoRow;
    const auto [line, station] = LineAndStation(s.lineSta);
    std::vector<std::string> fields = {s.cruiseCode,
                                       line,
                                       station,
                                       s.procNumber,
                                       Cell(r, kColSample),
                                       Cell(r, kColVial),
                                       Cell(r, kColFilV),
                                       Cell(r, kColExV),
                                       s.blank,
                                       Cell(r, kColRb),
                                       Cell(r, kColRa),
                                       Cell(r, kColAcidR),
                                       Cell(r, kColChla),
                                       Cell(r, kColPhaeo),
                                       Cell(r, kColDepth),
                                       s.filtrationDate,
                                       s.filtrationTime,
                                       s.readDate,
                                       s.readTime,
                                       s.initials,
                                       s.fluorometer,
                                       s.lowCopro,
                                       s.highCopro,
                                       s.f,
                                       s.tau,
                                       Cell(r, kColQc)};
    fields.resize(31);  // 27 to 31: the corrections and the post-calibration, never filled
    fields.push_back(s.aveBlank);
    fields.resize(45);  // 33 to 45: the averaged calibration and the station types, never filled
    fields.push_back(Cell(r, kColFiltCom));
    fields.push_back(Cell(r, kColReadCom));
    fields.push_back(Cell(r, kColFlV));
    return Joined(fields);
}

void PrepareExportFiles(Program& program, ExportFiles& exports) {
    const SharedValues& shared = program.shared;
    const std::string prefix = shared.DataPath + shared.CruiseCode + program.station.ProcNumber;
    exports = ExportFiles();
    exports.cruisePath = program.station.ChldbPath;
    exports.fallbackPath = prefix + "Chldb.csv";
    exports.stationPath = prefix + "Chldb1.csv";
    const auto [date, time] = SplitAtFirstSpace(GeneralDate(program.host.Now()));
    exports.readDate = date;
    exports.readTime = TwentyFourHourTime(time);
    exports.prepared = true;
}

namespace {

// Opens the prepared files: the cruise export unless another program holds it, else its fallback.
bool OpenPrepared(const TextFiles& files, ExportFiles& exports) {
    if (HeldByAnotherProgram(files, exports.cruisePath) ||
        !OpenForAppending(files, exports.cruisePath, kShortExportHeader)) {
        exports.cruisePath = exports.fallbackPath;
        if (!OpenForAppending(files, exports.cruisePath, {})) return false;
    }
    if (!OpenForAppending(files, exports.stationPath, kLongExportHeader)) return false;
    exports.open = true;
    return true;
}

}  // namespace

bool OpenExportFiles(Program& program, ExportFiles& exports) {
    PrepareExportFiles(program, exports);
    return OpenPrepared(program.files, exports);
}

bool WriteExportLines(Program& program, ExportFiles& exports, const RowTexts& row) {
    if (!exports.prepared) PrepareExportFiles(program, exports);
    CompleteFromAverage(BlankBox(program, 0), StaInfo(program, 11));
    CompleteFromAverage(BlankBox(program, 6), StaInfo(program, 12));
    CompleteFromAverage(BlankBox(program, 8), StaInfo(program, 13));
    CompleteEmptyBlank(program);
    exports.cruiseLines.push_back(
        ShortExportLine(ExportStationOf(program, exports.readDate, exports.readTime), row));
    CompleteEmptyBlank(program);
    exports.stationLines.push_back(
        LongExportLine(ExportStationOf(program, exports.readDate, exports.readTime), &row));
    return true;
}

bool CloseExportFiles(Program& program, ExportFiles& exports) {
    if (!exports.prepared) return true;
    const TextFiles& files = program.files;
    // Files not opened yet are opened and written in one go, a header beginning a file it creates.
    bool cruiseWritten = false;
    if (exports.cruisePath != exports.fallbackPath) {
        cruiseWritten = exports.open ? files.AppendLines(exports.cruisePath, exports.cruiseLines)
                                     : !HeldByAnotherProgram(files, exports.cruisePath) &&
                                           AppendWithHeader(files, exports.cruisePath, kShortExportHeader,
                                                            exports.cruiseLines);
        // Held by another program, or taken since the save opened it: the rows go to the fallback.
        if (!cruiseWritten) exports.cruisePath = exports.fallbackPath;
    }
    if (!cruiseWritten) cruiseWritten = files.AppendLines(exports.cruisePath, exports.cruiseLines);
    if (cruiseWritten) exports.cruiseLines.clear();  // what failed stays for another try
    const bool stationWritten =
        exports.open ? files.AppendLines(exports.stationPath, exports.stationLines)
                     : AppendWithHeader(files, exports.stationPath, kLongExportHeader, exports.stationLines);
    if (stationWritten) exports.stationLines.clear();
    if (!cruiseWritten || !stationWritten) return false;
    exports = ExportFiles();
    return true;
}

bool WriteBackupStationLine(Program& program) {
    const SharedValues& shared = program.shared;
    const std::string path = shared.BackupDir + shared.CruiseCode + program.station.ProcNumber + "Chldb1.csv";
    const auto [date, time] = SplitAtFirstSpace(GeneralDate(program.host.Now()));
    const std::string line = LongExportLine(ExportStationOf(program, date, Trim(time)), nullptr);
    if (program.files.FileExists(path)) return program.files.AppendLine(path, line);
    return program.files.AppendLines(path, {std::string(kLongExportHeader), line});
}

}  // namespace tavo
