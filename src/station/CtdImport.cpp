#include "station/CtdImport.h"

#include "common/DateTime.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/Configuration.h"
#include "station/CtdPosition.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

constexpr std::size_t kFolderPartLength = 4;  // the data path ends in a folder part such as "chl\"
constexpr std::size_t kMarkStampLength = 21;

std::string CastFileName(const Program& program, std::string_view procNumber, std::string_view extension) {
    return ConfigValue(program.configuration, 0, 4) + PadText(std::string(procNumber), 3, "L", "0") +
           std::string(extension);
}

std::string HeaderPathOf(const Program& program, std::string_view procNumber) {
    const std::string dataPath = ConfigValue(program.configuration, 3, 30);
    if (dataPath.size() < kFolderPartLength) return {};
    const std::string folder =
        WithBackslash(dataPath.substr(0, dataPath.size() - kFolderPartLength) + "CTD\\");
    return folder + CastFileName(program, procNumber, ".hdr");
}

std::string MarkerPathOf(const Program& program, std::string_view procNumber) {
    const std::string folder = ConfigValue(program.configuration, 4, 30);
    if (folder.empty()) return {};
    return WithBackslash(folder) + CastFileName(program, procNumber, ".mrk");
}

// The text of line from the 0-based position from on, trimmed; "" past the end. A stray carriage
// return or control byte of the CTD's file would split a line of the station file or tavo.cfg.
std::string TextFrom(const std::string& line, std::size_t from) {
    return from < line.size() ? Trim(BlankControlCharacters(line.substr(from))) : std::string();
}

void ReadHeaderLine(Program& program, const std::string& line) {
    if (Contains(line, "Station:")) StaInfo(program, 1).text = TextFrom(line, line.find("Sta") + 9);
    const std::size_t type = Upper(line).find("TYPE:");
    if (type != std::string::npos) program.station.CastType = TextFrom(line, type + 6);
    if (Contains(line, "UpLoad Time =")) {
        const std::string uploaded = TextFrom(line, line.find('=') + 2);
        SetConfigValue(program.configuration, 24, uploaded, 30, "R");
    }
}

}  // namespace

std::string CtdHeaderPath(const Program& program) {
    return HeaderPathOf(program, program.station.ProcNumber);
}

std::string CtdMarkerPath(const Program& program) {
    return MarkerPathOf(program, program.station.ProcNumber);
}

CtdFacts CtdFactsOfFiles(const Program& program) {
    return CtdFactsOfFiles(program, program.station.ProcNumber);
}

CtdFacts CtdFactsOfFiles(const Program& program, std::string_view procNumber) {
    CtdFacts facts;
    const std::string header = HeaderPathOf(program, procNumber);
    if (!header.empty())
        if (const auto lines = program.files.ReadLines(header)) ReadCtdHeaderFacts(*lines, facts);
    const std::string marks = MarkerPathOf(program, procNumber);
    if (!marks.empty())
        if (const auto lines = program.files.ReadLines(marks)) ReadCtdMarkFacts(*lines, facts);
    return facts;
}

void ImportCtdHeader(Program& program) {
    program.station.ctd = {};
    const std::string path = CtdHeaderPath(program);
    if (path.empty()) return;
    const auto lines = program.files.ReadLines(path);
    if (!lines) return;
    for (const std::string& line : *lines) ReadHeaderLine(program, line);
    ReadCtdHeaderFacts(*lines, program.station.ctd);
}

void ImportCtdMarks(Program& program) {
    const std::string path = CtdMarkerPath(program);
    if (path.empty()) return;
    const auto lines = program.files.ReadLines(path);
    if (!lines) return;
    ReadCtdMarkFacts(*lines, program.station.ctd);
    for (const std::string& line : *lines) {
        if (!Contains(line, "mark")) continue;
        const auto closed = ParseDateTime(Trim(Right(line, kMarkStampLength)));
        if (!closed) continue;  // not a date and time: the earlier mark stands
        const DateTime filtered = AddHours(*closed, 1);
        program.station.FiltrationStamp = filtered;
        program.shared.FiltrationDate = ShortDate(filtered);
        program.shared.FiltrationTime = LongTime(filtered);
        StaInfo(program, 9).text = program.shared.FiltrationDate;
        StaInfo(program, 10).text = program.shared.FiltrationTime;
    }
}

std::string FiltrationShown(Program& program) {
    return Trim(StaInfo(program, 9).text) + " " + Trim(StaInfo(program, 10).text);
}

bool FiltrationIsOwn(Program& program) {
    return program.station.ctd.HasMark || FiltrationShown(program) != program.station.filtrationAtLoad;
}

}  // namespace tavo
