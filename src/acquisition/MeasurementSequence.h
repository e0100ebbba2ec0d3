#pragma once

#include "model/Program.h"

namespace tavo {

// A press of the action button `Command1` (mouse, or the space bar while it has the focus).
void PressAction(Program& program);

// A reading step set directly (the change-step dialog) while nothing reads yet: the port opens, the
// log timer starts and the reading loop counts the step, as after the first press of "&Start".
// False when the port would not open (the analyst was told why).
bool StartReadingDirectly(Program& program);

// Turns a reading step into its save step once enough counted reads are in; run by the reader on
// every reading while its ring is full. mean is handed over but not used.
void OfferSave(Program& program, int minimumReads, int readCount, float mean);

// Stores the shown average as Rb (column 3) or Ra (column 4) of CurrentRow, logs a finished sample,
// moves on to the next sample (or opens What's Next after the last) and pauses 3000 ms.
void StoreSampleReading(Program& program, int column);

// The first copro's mean saved into its begin or end box and its standards file; the count restarts
// and the step becomes the second copro's load. The caller sets the instruction for the analyst.
void SaveFirstCopro(Program& program);

// At the first sample: option 0 reads "End Blank" and option 2 "EndCopr", so the run's end readings
// go into the "End" boxes.
void MarkEndReadings(Program& program);

}  // namespace tavo
