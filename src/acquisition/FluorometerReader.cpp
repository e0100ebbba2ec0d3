/*
 * Turns the fluorometer's serial text into readings, running statistics and the numbers on the
 * acquisition screen, and looks after the port they come from. ReceiveText gathers text until the
 * marker appears; TakeReading then parses the value, charts it, counts it, puts it into the ring
 * and shows the statistics. ReadCount and ringReadings are separate: the first counts reads made
 * in reading or saving steps and gates the saves, the second tells whether the ring is full. Once
 * it is, ShowStatistics calls OfferSave, which may move the run to a save step.
 */
#include "acquisition/FluorometerReader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/MeasurementSequence.h"
#include "acquisition/StripChart.h"
#include "common/Formats.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "config/PortSetting.h"
#include "model/AquireScreen.h"
#include "model/Configuration.h"
#include "model/RunSteps.h"

namespace tavo {
namespace {

constexpr int kValueWidth = 30;
constexpr std::size_t kValueCharacters = 7;
constexpr float kOffscaleLowestLimit = 40.0f;
constexpr short kOffscaleFromReadCount = 10;
constexpr Rgb kBlack{0, 0, 0};

constexpr std::string_view kOffscaleText = "Reading is offscale!  Dilute the sample 50% then press OK";
constexpr std::string_view kOffscaleTitle = "Dilute the sample! Offscale!";

Control& Aquire(Program& program, std::string_view name, int index = -1) {
    return program.screens.frmAquire.At(name, index);
}

// Gives a provisional average from the raw boxes until ShowStatistics replaces it with the ring's
// mean. Boxes at 0 or below are left out: 1.2, 0 and 1.4 give 2.6 / 2 = 1.3.
void ShowAverageOfRawBoxes(Program& program) {
    double sum = 0;
    int count = 0;
    for (int i = 0; i < kReadBoxes; ++i) {
        const double value = NumberOf(Aquire(program, "txtRead", i).text);
        if (value > 0) {
            sum += value;
            ++count;
        }
    }
    Aquire(program, "txtReading").text = Format(count > 0 ? sum / count : 0.0, fmt::kRaw);
}

// Readings that arrive in a load step still enter the ring but do not count towards a save. The
// count stops at its upper limit instead of overflowing.
void CountReading(Program& program) {
    const std::string& step = RunStep(program);
    ReaderState& reader = program.reader;
    if ((StartsWith(step, "Read") || StartsWith(step, "Save")) && reader.ReadCount < kMaxReadCount)
        ++reader.ReadCount;
}

// Overwrites the oldest slot once the ring is full: with five slots index 4 is followed by (4 + 1)
// % 5 = 0. FitRing comes first, so the length is at least 2 and the remainder is defined.
void PutIntoRing(ReaderState& reader, float raw) {
    FitRing(reader);
    const int length = static_cast<int>(reader.ReadingRing.size());
    if (reader.RingIndex < 0 || reader.RingIndex >= length) reader.RingIndex = 0;
    reader.ReadingRing[static_cast<std::size_t>(reader.RingIndex)] = raw;
    reader.RingIndex = static_cast<short>((reader.RingIndex + 1) % length);
    reader.ringReadings = std::min(reader.ringReadings + 1, length);
}

// Stays quiet for a limit of 40 or less, for lab and calibration runs and for the first ten
// counted reads. The question returns until it is answered with OK; the check of ended lets a
// closing program leave the loop.
void WarnWhenOffscale(Program& program, float raw) {
    const ReaderState& reader = program.reader;
    if (reader.OffscaleLimit <= kOffscaleLowestLimit || raw <= reader.OffscaleLimit ||
        program.run.LabOrCalRun || reader.ReadCount <= kOffscaleFromReadCount)
        return;
    while (Ask(program, std::string(kOffscaleText), std::string(kOffscaleTitle), Buttons::OK, Icon::Error) !=
               Answer::OK &&
           !program.ended) {
    }
}

// Files the average each time the count reaches a multiple of the ring length: with five slots,
// count 15 gives k = 3 and fills box 3. Beyond box 20 the means move down by one and the newest
// takes the last box. The caller has ruled out an empty ring, which would make the remainder
// undefined.
void TenReadMeans(Program& program) {
    const ReaderState& reader = program.reader;
    const int length = static_cast<int>(reader.ReadingRing.size());
    if (reader.ReadCount <= 0 || reader.ReadCount % length != 0) return;
    const int k = reader.ReadCount / length;
    const std::string& average = Aquire(program, "txtReading").text;
    if (k <= kMeanBoxes) {
        Aquire(program, "txtMean", k).text = average;
        return;
    }
    for (int box = 1; box < kMeanBoxes; ++box)
        Aquire(program, "txtMean", box).text = Aquire(program, "txtMean", box + 1).text;
    Aquire(program, "txtMean", kMeanBoxes).text = average;
}

void ShowStatistics(Program& program) {
    ReaderState& reader = program.reader;
    // Until the ring is full the mean stays 0, so no average over unfilled slots can be stored.
    reader.RunningMean = 0.0f;
    const std::vector<float>& ring = reader.ReadingRing;
    // Full by the number of readings taken, so a reading of exactly 0 counts like any other.
    if (ring.empty() || reader.ringReadings < static_cast<int>(ring.size())) return;
    const RingStatistics statistics = StatisticsOf(ring);
    reader.RunningMean = statistics.mean;
    reader.RunningSd = statistics.sd;
    // With more than ten slots the later ones overwrite the boxes of the earlier ones: slot 12 is
    // shown in box 2.
    for (std::size_t i = 0; i < ring.size(); ++i)
        Aquire(program, "txtRead", static_cast<int>(i % kReadBoxes)).text = Format(ring[i], fmt::kRaw);
    // Must be set before TenReadMeans, which copies this text into a mean box.
    Aquire(program, "txtReading").text = Format(reader.RunningMean, fmt::kAverage);
    TenReadMeans(program);
    Aquire(program, "txtStats", 2).text = Format(reader.RunningSd, fmt::kDeviation);
    OfferSave(program, reader.MinimumReads, reader.ReadCount, reader.RunningMean);
}

}  // namespace

// Turns "access denied" into "Access denied."; an empty reason stays empty, without a lone full
// stop.
std::string Sentence(std::string_view reason) {
    std::string text(reason);
    if (text.empty()) return text;
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!EndsWith(text, ".")) text += '.';
    return text;
}

std::string FluorometerDevice(const Program& program) {
    return program.host.SerialDevice(PortDevice(program.configuration));
}

std::string FluorometerPortName(const Program& program) {
    const std::string device = FluorometerDevice(program);
    if (IsDevicePath(PortValue(program.configuration))) return device;
    return "CommPort" + std::to_string(PortNumber(program.configuration)) + " (" + device + ")";
}

// The silence is timed from the opening, not from the last reading before it; otherwise a port
// reopened after a long break would count as silent at once.
void NotePortOpened(Program& program) {
    ReaderState& reader = program.reader;
    reader.portWasOpen = true;
    reader.portTroubleTold = false;
    reader.quietSinceMs = program.host.ClockMs();
}

// A gap of exactly 5000 ms is still accepted; 5001 ms counts as silent.
bool PortSilentAt(Program& program, long long atMs) {
    return !program.host.SerialIsOpen() || atMs - program.reader.quietSinceMs > kSilentPortMs;
}

bool PortSilent(Program& program) {
    return PortSilentAt(program, program.host.ClockMs());
}

bool OpenFluorometerPort(Program& program) {
    Host& host = program.host;
    if (host.SerialIsOpen()) host.CloseSerial();
    std::string error;
    ReaderState& reader = program.reader;
    if (host.OpenSerial(FluorometerDevice(program), ConfigValue(program.configuration, 10, kValueWidth),
                        error)) {
        NotePortOpened(program);
        return true;
    }
    // Both flags are set before the message, so they already hold while it is open.
    reader.portWasOpen = false;
    reader.portTroubleTold = true;
    Ask(program,
        " " + FluorometerPortName(program) + " is not talking, fix then restart.\n" + Sentence(error), "",
        Buttons::OK, Icon::None);
    return false;
}

// FitRing comes first so that a changed ReadsToAverage takes effect here. With ringReadings at 0
// the ring has to fill completely before a mean is shown or a save offered.
void ResetReadings(Program& program) {
    ReaderState& reader = program.reader;
    FitRing(reader);
    std::fill(reader.ReadingRing.begin(), reader.ReadingRing.end(), 0.0f);
    reader.ringReadings = 0;
    for (int i = 0; i < kReadBoxes; ++i) Aquire(program, "txtRead", i).text.clear();
    for (int k = 1; k <= kMeanBoxes; ++k) Aquire(program, "txtMean", k).text.clear();
    reader.ReadCount = 0;
    reader.RingIndex = 0;
}

// Clears the boxes alone; ring and counters stay, so the next reading with a full ring fills them
// again.
void FlushArr(Program& program) {
    for (int i = 0; i < 3; ++i) Aquire(program, "txtStats", i).text.clear();
    for (int k = 1; k <= kMeanBoxes; ++k) Aquire(program, "txtMean", k).text.clear();
    for (int i = 0; i < kReadBoxes; ++i) Aquire(program, "txtRead", i).text.clear();
}

int RingLength(const ReaderState& reader) {
    return std::clamp(reader.ReadsToAverage, kMinRingLength, kMaxRingLength);
}

// A ring of the right length keeps its readings. The index is checked in either case, since one
// from a longer ring may point past the end.
void FitRing(ReaderState& reader) {
    const auto length = static_cast<std::size_t>(RingLength(reader));
    if (reader.ReadingRing.size() != length) {
        reader.ReadingRing.assign(length, 0.0f);  // a ring of another length starts empty
        reader.ringReadings = 0;
    }
    if (reader.RingIndex < 0 || static_cast<std::size_t>(reader.RingIndex) >= length) reader.RingIndex = 0;
}

// From "RAW)=12.3456X" the seven characters "12.3456" are read and the X is left out. Shorter text
// is taken as far as it goes.
float RawValueOf(std::string_view buffer) {
    const auto equals = buffer.find('=');
    const std::string_view rest = equals == std::string_view::npos ? buffer : buffer.substr(equals + 1);
    return static_cast<float>(NumberOf(rest.substr(0, kValueCharacters)));
}

// In "RAW)=12.3456" the "=" is at 4, so the reading ends at 4 + 1 + 7 = 12. In "RAW)=1.23" plus a
// line break it ends at 9, where the break stands. The final maximum covers an "=" that comes
// before the marker, so the marker is always included.
std::size_t ReadingEnd(std::string_view text) {
    const std::size_t marker = text.find(kReadingMarker);
    const std::size_t equals = text.find('=');
    if (marker == std::string_view::npos || equals == std::string_view::npos) return std::string_view::npos;
    std::size_t end = equals + 1 + kValueCharacters;
    const std::size_t lineBreak = text.find_first_of("\r\n", equals + 1);
    if (lineBreak < end)
        end = lineBreak;
    else if (text.size() < end)
        return std::string_view::npos;
    return std::max(end, marker + kReadingMarker.size());
}

// The divisor changes with the band, so the bars drop when a band is crossed: 10 gives 1.0 and 11
// gives 0.55. Readings above 40 give more than 1.
float ChartValueOf(float raw) {
    if (raw <= 1.0f) return raw;
    if (raw <= 10.0f) return raw / 10.0f;
    if (raw <= 20.0f) return raw / 20.0f;
    if (raw <= 30.0f) return raw / 30.0f;
    return raw / 40.0f;
}

// For the ring 1, 2, 3 the sums are 6 and 14, so the mean is 2 and the variance (3 * 14 - 36) / (3
// * 2) = 1. Fewer than two slots return zeros, which avoids dividing by 0. The absolute value is
// there because rounding can make the difference of nearly equal slots slightly negative.
RingStatistics StatisticsOf(const std::vector<float>& ring) {
    RingStatistics result;
    if (ring.size() < 2) return result;
    const double n = static_cast<double>(ring.size());
    double s1 = 0;
    double s2 = 0;
    for (float slot : ring) {
        s1 += slot;
        s2 += static_cast<double>(slot) * slot;
    }
    result.mean = static_cast<float>(s1 / n);
    const double variance = std::fabs((n * s2 - s1 * s1) / (n * (n - 1)));
    result.sd = variance > 0 ? std::sqrt(variance) : 0.0;
    return result;
}

void ReceiveText(Program& program, const std::string& text) {
    std::string& buffer = program.reader.receiveBuffer;
    buffer += text;
    // The whole buffer is searched, not just the new text, because the marker may arrive split
    // over two pieces.
    if (buffer.find(kReadingMarker) != std::string::npos) {
        TakeReading(program);
        return;
    }
    if (buffer.size() > kReceiveBufferLimit) buffer.erase(0, buffer.size() - kReceiveBufferLimit);
}

void TakeReading(Program& program) {
    ReaderState& reader = program.reader;
    reader.quietSinceMs = program.host.ClockMs();
    // The buffer is emptied before the reading is worked on, so text added during the later steps
    // starts a new one.
    const std::string buffer = std::exchange(reader.receiveBuffer, std::string());
    Aquire(program, "Text1").text = buffer.size() > 2 ? buffer.substr(2) : std::string();
    const float raw = RawValueOf(buffer);
    const std::string rawText = Format(raw, fmt::kRaw);
    Aquire(program, "txtStats", 1).text = rawText;
    ShowAverageOfRawBoxes(program);
    reader.LastRawText = rawText;
    Control& reading = Aquire(program, "txtReading");
    reading.hasForeground = true;
    reading.foreground = kBlack;
    ChartOf(program).AddPoint(ChartValueOf(raw));
    // Count and ring are updated before the two calls below: the offscale warning and the
    // statistics both go by ReadCount, and the new value has to be part of the mean.
    CountReading(program);
    PutIntoRing(reader, raw);
    WarnWhenOffscale(program, raw);
    ShowStatistics(program);
}

// Steps not listed here leave instruction and tool tip as they are. The copro steps are built from
// the configured ids, so they are compared at run time.
void SetReadingInstructions(Program& program) {
    const std::string& step = RunStep(program);
    const std::string& low = program.shared.LowCoproId;
    const std::string& high = program.shared.HighCoproId;
    if (step == kStepReadingLowStandard) {
        SetInstruction(program, "Reading and averaging low standard signal...");
    } else if (step == kStepReadingHighStandard) {
        SetInstruction(program, "Reading and averaging high standard signal...");
    } else if (step == kStepReadingSample) {
        SetInstruction(program, "Reading and averaging initial sample signal...");
        SetActionToolTip(program, kTipWaitForMinimum);
    } else if (step == ReadingCoproStep(low)) {
        SetInstruction(program, "Reading and averaging " + low + "...");
    } else if (step == ReadingCoproStep(high)) {
        SetInstruction(program, "Reading and averaging " + high + "...");
    }
}

}  // namespace tavo
