#include "output/PigmentCalculation.h"

#include <algorithm>

#include "common/Formats.h"
#include "common/NumberOf.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "model/WindowRequests.h"
#include "output/QcFlag.h"
#include "output/ResultLog.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr int kStoredBlankRecordRow = 2;
constexpr int kAveBlankField = 11;

double OrDefault(double value, double substitute) {
    return value == 0 ? substitute : value;
}

short DepthOf(const std::string& text) {
    return static_cast<short>(std::clamp<long>(RoundHalfEven(NumberOf(text)), -32768, 32767));
}

void ComputeRow(Program& program, int row, bool wholeStation, bool logOnce = false) {
    const StationTable& table = program.station.table;
    auto cell = [&](int column) { return table.Cell(row, column); };
    const std::string vial = cell(kColVial), sample = cell(kColSample), depth = cell(kColDepth);
    const std::string rb = cell(kColRb), ra = cell(kColRa), filV = cell(kColFilV), exV = cell(kColExV);
    PigmentInputs inputs;
    inputs.rb = NumberOf(rb);
    inputs.ra = NumberOf(ra);
    inputs.filteredVolume = OrDefault(NumberOf(filV), kDefaultFilteredVolume);
    inputs.extractionVolume = OrDefault(NumberOf(exV), kDefaultExtractionVolume);
    inputs.doorFactor = NumberOf(StaInfo(program, 3).text);
    inputs.tau = NumberOf(StaInfo(program, 4).text);
    inputs.blank = NumberOf(program.run.RunBlank);
    const PigmentResults results = ComputePigments(inputs, wholeStation);
    const std::string chla = Format(results.chla, fmt::kPigment);
    const std::string phaeo = Format(results.phaeo, fmt::kPigment);
    const std::string acidRatio = Format(results.acidRatio, fmt::kAcidRatio);
    const std::string qc = QcFlag(DepthOf(depth), results.acidRatio);
    WriteCell(program, row, kColChla, chla);
    WriteCell(program, row, kColPhaeo, phaeo);
    WriteCell(program, row, kColAcidR, acidRatio);
    WriteCell(program, row, kColQc, qc);
    const std::string line =
        ResultLogLine({vial, sample, depth, filV, exV, rb, ra, chla, phaeo, acidRatio, qc});
    if (logOnce) {
        const auto logged = program.files.ReadLines(program.station.BackupResultLog);
        if (logged && std::find(logged->begin(), logged->end(), line) != logged->end()) return;
    }
    AppendResultLine(program, line);
}

// An empty blank is taken from the base file's stored begin blank, else from the logged average.
void FillRunBlank(Program& program) {
    std::string& blank = program.run.RunBlank;
    if (!blank.empty()) return;
    const std::string& stored = program.station.records.Field(kStoredBlankRecordRow, 0);
    const std::string& average = StaInfo(program, kAveBlankField).text;
    if (NumberOf(stored) > 0)
        blank = stored;
    else if (NumberOf(average) > 0)
        blank = average;
}

}  // namespace

PigmentResults ComputePigments(const PigmentInputs& in, bool wholeStation) {
    PigmentResults results;
    const double d1 = in.rb - in.blank;
    const double d2 = in.ra - in.blank;
    if (d2 == 0 || (wholeStation && (d1 <= 0 || d2 <= 0))) return results;
    results.acidRatio = d1 / d2;
    if (in.tau == 1) return results;
    const double k = in.tau / (in.tau - 1);
    const double g = in.extractionVolume / (in.filteredVolume / 1000) * k;
    results.chla = (d1 - d2) * g * in.doorFactor;
    results.phaeo = (in.tau * d2 - d1) * g * in.doorFactor;
    return results;
}

void ComputeSampleRow(Program& program) {
    const int offset = LastSavedRowOffset(RunStep(program));
    int row = LastSavedRow(program);
    if (row < 1) {
        row = program.station.table.currentRow;
        if (row < 1 || row >= kTableRows) return;  // the title row never takes results
        program.station.CurrentRow = static_cast<short>(row + offset);
    }
    if (row >= kTableRows) return;
    ComputeRow(program, row, false);
}

void ComputeReplacedRow(Program& program, int row) {
    if (row >= 1 && row < kTableRows) ComputeRow(program, row, false);
}

void ComputeRestoredRow(Program& program, int row) {
    if (row >= 1 && row < kTableRows) ComputeRow(program, row, false, true);
}

void RecalculateStation(Program& program) {
    StationState& station = program.station;
    station.CurrentRow = station.SampleCount;
    const int lastRow = std::min<int>(station.SampleCount, kMaxSamples);
    for (int row = 1; row <= lastRow; ++row) {
        FillRunBlank(program);
        ComputeRow(program, row, true);
    }
    RequestWhatsNext(program);
    RequestWhatsNextChoice(program, kWhatsNextPrintSave);
}

}  // namespace tavo
