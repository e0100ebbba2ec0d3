#include "acquisition/MeasurementSequence.h"
#include "acquisition/ReadingLog.h"
#include "common/Formats.h"
#include "common/NumberOf.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "model/WindowRequests.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr int kSavedValuePauseMs = 3000;
constexpr int kRbField = 7;
constexpr int kRaField = 8;
constexpr int kLastRecordField = 12;

void MoveToNextSample(Program& program) {
    StationState& station = program.station;
    if (station.CurrentRow < station.SampleCount) {
        ++station.CurrentRow;
        return;
    }
    RunStep(program) = std::string(kStepWhatsNext);
    RequestWhatsNext(program);
}

}  // namespace

void StoreSampleReading(Program& program, int column) {
    Screen& screen = program.screens.frmAquire;
    StationState& station = program.station;
    const int row = station.CurrentRow;
    const std::string text = Format(NumberOf(screen.At("txtReading").text), fmt::kAverage);
    WriteCell(program, row, column, text);
    StampReadTime(program, row, column);
    std::string recordLine;
    if (column == kColRb) {
        station.records.SetField(row + 4, kRbField, text);
    } else {
        station.records.SetField(row + 4, kRaField, text);
        recordLine = RecordLine(program, row, kLastRecordField);
    }
    ReaderState& reader = program.reader;
    reader.RunningMean = 0.0f;
    program.run.ChartColour = kRed;
    reader.ReadCount = 0;
    reader.RingIndex = 0;
    screen.At("txtStats", 0).text.clear();
    if (program.run.AwaitingRa) {
        program.run.ChartColour = kBlue;
        SetInstruction(program, "ACIDIFY - ONE squirt 10% HCL using Repipettor");
    } else {
        AppendToReadingLogs(program, recordLine, kSavedMark);
        MoveToNextSample(program);
    }
    program.host.Pause(kSavedValuePauseMs);
}

}  // namespace tavo
