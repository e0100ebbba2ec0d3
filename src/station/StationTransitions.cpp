#include "station/StationTransitions.h"

#include <algorithm>
#include <string>

#include "common/Formats.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "station/LoadStation.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr int kProcNumberBox = 0;
constexpr int kLineStaBox = 1;
constexpr int kVialBox = 7;
constexpr int kFilterDateBox = 9;
constexpr int kFilterTimeBox = 10;
constexpr int kBeginBlankBox = 0;
constexpr int kEndBlankBox = 1;
constexpr int kBlankOption = 0;
constexpr int kCoprosOption = 2;
constexpr std::string_view kAddedSampleTip = "Load Sample, when stable <Click>";
constexpr std::string_view kAddedFilteredVolume = "138";
constexpr std::string_view kAddedExtractionVolume = "8";

void RecordLines(Program& program, const std::string& vialText) {
    Configuration& configuration = program.configuration;
    SetConfigValue(configuration, 21, program.station.ProcNumber, 3, "L");
    SetConfigValue(configuration, 22, Trim(StaInfo(program, kLineStaBox).text), 30, "R");
    SetConfigValue(configuration, 27, Trim(InitialsBox(program).text), 3, "L");
    SetConfigValue(configuration, 28, vialText, 3, "L");
    SetConfigValue(
        configuration, 25,
        Trim(StaInfo(program, kFilterDateBox).text) + " " + Trim(StaInfo(program, kFilterTimeBox).text), 30,
        "R");
    SetConfigValue(configuration, 26, program.run.LogStamp, 30, "R");
}

// An end reading above 0 becomes the begin reading of its pair; the end box starts at "0" again.
bool MoveEndToBegin(Program& program, int beginBox, int endBox) {
    Control& end = BlankBox(program, endBox);
    if (NumberOf(end.text) <= 0) return false;
    BlankBox(program, beginBox).text = end.text;
    end.text = "0";
    return true;
}

// The blank that the next station's results subtract is the one its Begin Blank box shows.
void CarryEndValuesOver(Program& program) {
    if (MoveEndToBegin(program, kBeginBlankBox, kEndBlankBox)) {
        program.run.RunBlank = BlankBox(program, kBeginBlankBox).text;
        ModeOption(program, kBlankOption).text = std::string(kOptionBeginBlank);
        SetInstruction(program, kEndValuesMoved);
    } else if (!program.run.EndBlankValue.empty()) {
        BlankBox(program, kBeginBlankBox).text = program.run.EndBlankValue;
        program.run.RunBlank = program.run.EndBlankValue;
    }
    for (const int copro : {6, 8})
        if (MoveEndToBegin(program, copro, copro + 1)) ModeOption(program, kCoprosOption).text = "Copros";
}

}  // namespace

void RecordStationInConfiguration(Program& program) {
    StationState& station = program.station;
    const std::string vialText = PadText(std::to_string(station.VialCounter), 3, "L", "S");
    if (!IsLabRun(program)) RecordLines(program, vialText);
    StaInfo(program, kVialBox).text = vialText;
    SetInstruction(program, "Saving Station " + station.ProcNumber);
    SaveConfiguration(program);
}

void LoadNextStation(Program& program) {
    StationState& station = program.station;
    SharedValues& shared = program.shared;
    Control& procBox = StaInfo(program, kProcNumberBox);
    const double typed = NumberOf(Trim(procBox.text));  // one is added before rounding
    long next = RoundHalfEven(shared.ProcNumberEdited ? typed : typed + 1);
    // After a save that put further casts into later files, the station after this table's own is
    // the next one none of its casts took: a station file a cast passed by is not passed over.
    if (!shared.ProcNumberEdited && !station.ownProcNumber.empty()) {
        next = WholeNumberOf(station.ownProcNumber) + 1;
        const auto isCast = [&](long n) {
            const std::string path = shared.DataPath + "chl" + PadText(std::to_string(n), 3, "L", "0");
            return std::find(station.castFiles.begin(), station.castFiles.end(), path) != station.castFiles.end();
        };
        while (isCast(next)) ++next;
    }
    station.ProcNumber = PadText(std::to_string(next), 3, "L", "0");
    procBox.text = station.ProcNumber;
    ClearStation(program);
    program.run.AwaitingRa = false;
    station.CurrentRow = 1;
    // A lab run is not the cruise's last station, not even in memory (tavo.cfg is written from it).
    if (!IsLabRunNumber(station.ProcNumber)) SetConfigValue(program.configuration, 21, Trim(procBox.text), 19, "R");
    station.BaseFilePath = shared.DataPath + "Chl" + station.ProcNumber;
    LoadStation(program, station.BaseFilePath);
    CarryEndValuesOver(program);
    shared.ProcNumberEdited = false;
}

void AddSample(Program& program) {
    StationState& station = program.station;
    const long vial = WholeNumberOf(station.table.Cell(station.CurrentRow, kColVial));
    if (station.CurrentRow >= kMaxSamples) {
        Ask(program, std::string(kSampleLimitText), "", Buttons::OK, Icon::None);
        return;
    }
    if (vial + 1 > kLastVialNumber) {
        TellVialLimit(program, station.CurrentRow + 1);
        return;
    }
    const int row = ++station.CurrentRow;
    const std::string sample =
        FormatGeneral(static_cast<float>(NumberOf(station.records.Field(row + 3, 1)) + 1));
    const std::string depth = station.records.Field(row + 3, 2);
    const std::string vialText = std::to_string(vial + 1);
    WriteCell(program, row, kColVial, vialText);
    WriteCell(program, row, kColSample, sample);
    WriteCell(program, row, kColDepth, depth);
    WriteCell(program, row, kColFilV, kAddedFilteredVolume);
    WriteCell(program, row, kColExV, kAddedExtractionVolume);
    station.records.SetField(row + 4, 0, vialText);
    station.records.SetField(row + 4, 1, sample);
    station.records.SetField(row + 4, 2, depth);
    if (vial + 1 > station.VialCounter && !IsLabRun(program)) station.VialCounter = static_cast<short>(vial + 1);
    RunStep(program) = std::string(kStepLoadAddedSample);
    SetActionToolTip(program, kAddedSampleTip);
}

void ClearReadingDisplays(Program& program) {
    Screen& screen = program.screens.frmAquire;
    for (int i = 0; i < 3; ++i) screen.At("txtStats", i).text.clear();
    for (int i = 1; i <= 20; ++i) screen.At("txtMean", i).text.clear();
    for (int i = 0; i < 10; ++i) screen.At("txtRead", i).text.clear();
    program.reader.ReadCount = 0;
    program.reader.RingIndex = 0;
}

}  // namespace tavo
