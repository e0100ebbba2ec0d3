#include "output/StationFile.h"

#include <array>
#include <cstdlib>

#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "output/PigmentCalculation.h"

namespace tavo {
namespace {

constexpr int kBeginBlankBox = 0;
constexpr int kEndBlankBox = 1;
constexpr int kAveBlankField = 11;
constexpr int kEndValuesRecord = 3;  // line 4 of the station file

std::string FourTimes(const std::string& text) {
    return text + " " + text + " " + text + " " + text;
}

// The begin-blank box, completed when it reads "0".
const std::string& BeginBlank(Program& program) {
    std::string& box = BlankBox(program, kBeginBlankBox).text;
    if (Trim(box) == "0")
        box = !program.run.RunBlank.empty() ? program.run.RunBlank : StaInfo(program, kAveBlankField).text;
    return box;
}

// The end values line of the station file as loaded, when it holds a blank above 0: a file run
// before keeps them until an end blank is read again.
std::string LoadedEndValues(const Program& program) {
    std::string line;
    for (int field = 0; field < kRecordFields; ++field) {
        const std::string& value = program.station.records.Field(kEndValuesRecord, field);
        if (!value.empty()) line += (line.empty() ? "" : " ") + value;
    }
    return NumberOf(line) > 0 ? line : std::string();
}

std::string EndValues(Program& program, const std::string& beginBlank) {
    const std::string& endBlank = BlankBox(program, kEndBlankBox).text;
    if (NumberOf(endBlank) == 0) {
        const std::string loaded = LoadedEndValues(program);
        if (!loaded.empty()) return loaded;
    }
    return FourTimes(endBlank.empty() ? beginBlank : endBlank);
}

// A whole number as the system writes one: a blank in front of a number that is not negative.
std::string SignedCount(long value) {
    return (value < 0 ? "" : " ") + std::to_string(value);
}

// An empty field would leave no trace between the blanks: the fields after it, the readings too,
// would come back one column early, and an empty first row would load the station as never run.
// "0" is what every reader makes of an empty cell.
std::string Kept(const std::string& cell) {
    return cell.empty() ? "0" : cell;
}

// An empty ExV computes with the default volume: the file says which.
std::string KeptExtractionVolume(const std::string& cell) {
    static_assert(kDefaultExtractionVolume == 8);
    return cell.empty() ? "8" : cell;
}

}  // namespace

std::vector<std::string> StationFileHeaderLines(Program& program) {
    const std::string beginBlank = BeginBlank(program);
    const std::string line5 = StaInfo(program, 0).text + "  " + SignedCount(program.station.SampleCount) +
                              "  " + StaInfo(program, 3).text + "  " + StaInfo(program, 4).text;
    return {StaInfo(program, 1).text, StaInfo(program, 2).text, FourTimes(beginBlank),
            EndValues(program, beginBlank), line5};
}

std::string StoredReading(std::string_view cell) {
    const long value = RoundHalfEven(NumberOf(cell) * 10000);
    const std::string digits = PadText(std::to_string(std::labs(value)), 5, "L", "0");
    return value < 0 ? "-" + digits : digits;
}

std::string StationFileSampleLine(const RowTexts& row) {
    struct Field {
        std::string text;
        int width;
    };
    const std::array<Field, 9> fields = {{
        {"2", 1},
        {Kept(row[kColSample]), kStoredSampleWidth},
        {Kept(row[kColDepth]), kStoredDepthWidth},
        {Kept(row[kColFilV]), kStoredFilVWidth},
        {KeptExtractionVolume(row[kColExV]), kStoredExVWidth},
        {"1", 4},
        {"'1'", 4},
        {StoredReading(row[kColRb]), kStoredReadingWidth},
        {StoredReading(row[kColRa]), kStoredReadingWidth},
    }};
    std::string line;
    for (const Field& field : fields) AppendField(line, field.text, field.width);
    return line;
}

std::string StationFileMisfit(int column, std::string_view cell) {
    const std::string text = Trim(cell);
    const std::string title(kColumnTitles[static_cast<std::size_t>(column)]);
    if (column == kColRb || column == kColRa) {
        if (StoredReading(text).size() <= static_cast<std::size_t>(kStoredReadingWidth)) return {};
        return title + " is kept in the station file as 10000 times its value, in " +
               std::to_string(kStoredReadingWidth) + " characters: \"" + text +
               "\" does not fit (from -999.9999 to 9999.9999).";
    }
    const int width = column == kColSample  ? kStoredSampleWidth
                      : column == kColDepth ? kStoredDepthWidth
                      : column == kColFilV  ? kStoredFilVWidth
                      : column == kColExV   ? kStoredExVWidth
                                            : 0;
    if (width == 0) return {};
    if (Contains(text, " "))
        return title + " is one field of the station file: \"" + text +
               "\" holds a blank, which would split it.";
    if (static_cast<int>(text.size()) > width)
        return title + " is kept in " + std::to_string(width) + " characters of the station file: \"" + text +
               "\" does not fit.";
    return {};
}

}  // namespace tavo
