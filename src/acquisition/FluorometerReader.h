#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kReadingMarker = "RAW)";
// Text that never brings a reading marker is kept up to this length (its newest part).
inline constexpr std::size_t kReceiveBufferLimit = 4096;
inline constexpr int kMinRingLength = 2;
inline constexpr int kMaxRingLength = 20;
inline constexpr short kMaxReadCount = 32767;
inline constexpr int kMeanBoxes = 20;
inline constexpr int kReadBoxes = 10;

// Closes the port when open, then opens it with configuration lines 9 (port number or device) and 10
// (settings). A port that does not open is reported; the run goes on and the reading loop keeps trying.
bool OpenFluorometerPort(Program& program);
// The device the program opens for configuration line 9.
std::string FluorometerDevice(const Program& program);
// The port as messages name it: "CommPort1 (/dev/ttyS0)", or the device itself.
std::string FluorometerPortName(const Program& program);
// The port is open now: readings are awaited from this moment on.
void NotePortOpened(Program& program);

// Why the port did not open, as the host says it, made a sentence of its own.
std::string Sentence(std::string_view reason);

// How long an open port may stay without a reading before it counts as silent: the instrument sends
// about one a second.
inline constexpr long long kSilentPortMs = 5000;
// The port is closed, or no reading came for more than kSilentPortMs (before atMs of the host's clock).
bool PortSilent(Program& program);
bool PortSilentAt(Program& program, long long atMs);

// Ring slots, the raw and mean boxes and the counters back to their start.
void ResetReadings(Program& program);
// Empties the read counter, raw, deviation, mean and raw-value boxes.
void FlushArr(Program& program);

// The ring length: ReadsToAverage brought into 2..20 (the deviation divides by N(N - 1), and ten boxes
// show twenty slots at most).
int RingLength(const ReaderState& reader);
// Sizes the ring to RingLength, keeping the slots that stay.
void FitRing(ReaderState& reader);

// The number in the seven characters after the first "=" (from the start without one).
float RawValueOf(std::string_view buffer);
// Where the reading that text carries is complete for the reader: past the marker and the seven
// characters after the first "=", or the line break that ends them sooner. npos while text holds
// no marker or no "=" yet, or not all of those characters.
std::size_t ReadingEnd(std::string_view text);
// A raw reading scaled into the chart's 0..1 band.
float ChartValueOf(float raw);

struct RingStatistics {
    float mean = 0.0f;
    double sd = 0.0;
};
// Mean and standard deviation of a full ring: |(N s2 - s1^2) / (N (N - 1))| in 64 bits.
RingStatistics StatisticsOf(const std::vector<float>& ring);

// Appends serial text to the receive buffer and takes a reading once it holds the marker.
void ReceiveText(Program& program, const std::string& text);
// Takes the reading the receive buffer carries, then empties the buffer.
void TakeReading(Program& program);

// The instruction and the action's tool tip while a step reads.
void SetReadingInstructions(Program& program);

}  // namespace tavo
