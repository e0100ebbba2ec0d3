/*
 * Moves a run through its steps as the operator presses the action button, and saves readings by
 * hand. PressAction does what each press needs, then lets the run mode choose a handler, and the
 * handler goes by the run step: a load step starts reading, a save step stores the mean and sets
 * what comes next. The change from reading to saving is made by OfferSave, called from the reader
 * as readings come in. SaveFirstCopro and MarkEndReadings are shared with the automatic
 * evaluation, which changes the same mode, step and read count.
 */
#include "acquisition/MeasurementSequence.h"

#include "acquisition/FluorometerReader.h"
#include "acquisition/ModeOptions.h"
#include "acquisition/ReadingLog.h"
#include "acquisition/ReadingLoop.h"
#include "acquisition/StandardReadLog.h"
#include "common/Formats.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "model/WindowRequests.h"
#include "output/PigmentCalculation.h"

namespace tavo {
namespace {

bool IsMode(const Program& program, std::string_view mode) {
    return program.run.RunMode == mode;
}

bool EnoughReads(const Program& program) {
    return program.reader.ReadCount >= program.reader.MinimumReads;
}

std::string MeanText(const Program& program) {
    return Format(program.reader.RunningMean, fmt::kAverage);
}

// Starts a reading step: a fresh ring (unless keepRing), green bars, the loop (re)started.
void StartReading(Program& program, std::string_view step, bool keepRing = false) {
    if (!keepRing) ResetReadings(program);
    program.run.ChartColour = kGreen;
    RunStep(program) = std::string(step);
    SetActionToolTip(program, kTipWaitForReads);
    RunReadingLoop(program);
}

// Also the way into a run after a reload: the blank is read, and saved, as a blank.
void StartBeginBlank(Program& program) {
    // The press may come from standby, reload or start, where no saving branch applies. Mode and
    // caption are both set, because the later save picks its branch by the mode and tells begin
    // from end by the caption.
    program.run.RunMode = std::string(kModeBlank);
    ResetReadings(program);
    program.run.ChartColour = kGreen;
    ModeOption(program, 0).text = std::string(kOptionBeginBlank);
    RunStep(program) = std::string(kStepReadingBeginBlank);
    SetInstruction(program, "Reading initial blank");
    SetActionToolTip(program, kTipWaitForReads);
    RunReadingLoop(program);
}

// Stores the mean as the begin or the end blank, according to the caption of mode option 0; with
// another caption nothing happens. The questions about a high or low blank belong to the automatic
// save and are not asked here.
void SaveBlankByHand(Program& program) {
    const std::string& caption = ModeOption(program, 0).text;
    if (caption == kOptionBeginBlank) {
        // Kept as text with the decimals of the average boxes; the standards are later compared
        // with this rounded value.
        program.run.RunBlank = MeanText(program);
        BlankBox(program, 0).text = program.run.RunBlank;
        SelectModeOption(program, 2);
        const std::string& low = program.shared.LowCoproId;
        RunStep(program) = LoadCoproStep(low);
        SetActionToolTip(program, "Click to Start reading the low standard");
        SetInstruction(program, LoadCoproStep(low) + " and click [Start] or press <Spacebar>.");
        program.run.RunMode = std::string(kModeCopros);
        // The first copro standard has to reach the minimum with reads of its own.
        program.reader.ReadCount = 0;
    } else if (caption == kOptionEndBlank) {
        program.run.EndBlankValue = MeanText(program);
        BlankBox(program, 1).text = program.run.EndBlankValue;
        RunStep(program) = std::string(kStepEndBlankSaved);
        SetActionToolTip(program, "Select what you want to do next...");
        SetInstruction(program, "Select what you want to do next...");
        // The end readings are done: no further reading turns the step into a save again.
        program.run.RunMode = std::string(kModeStandby);
        RequestWhatsNext(program);
    }
}

// Also serves standby, reload and start. From the start step a press reads the blank at once,
// except in standby, where it first asks for the blank to be loaded and the next press reads it.
// Presses during a reading step are ignored.
void PressInBlankMode(Program& program) {
    const std::string step = RunStep(program);
    if (StartsWith(step, "Read")) return;
    if (step == kStepStart && !IsMode(program, kModeStandby)) return StartBeginBlank(program);
    if (step == kStepStart) {
        ModeOption(program, 0).text = std::string(kOptionLoadBlank);
        RunStep(program) = std::string(kStepLoadBeginBlank);
        SetActionToolTip(program, "Load Blank then click here when stable");
        SetInstruction(program, "Load the initial blank and when stable, press <spacebar>");
        program.run.RunMode = std::string(kModeBlank);
        // CommonStepsOfPress has just started the timer; it rests while the blank is being loaded
        // and the next press starts it again.
        program.host.StopLogTimer();
        return;
    }
    // After the run's end the next press reads the next begin blank.
    if (step == kStepLoadBeginBlank) return StartBeginBlank(program);
    if (step == kStepLoadBlank) {
        // The name has to begin with "Read", since CountReading goes by that word and would
        // otherwise not count these readings.
        RunStep(program) = "Read Blank";
        SetInstruction(program, "Averaging blank readings...");
        RunReadingLoop(program);
        return;
    }
    // In standby an end standard's save step goes on counting its readings: only the end blank's
    // own step saves the blank again, so a press never files a standard's reading as a blank.
    if (IsMode(program, kModeStandby) && step != kStepEndBlankSaved) return;
    // A press before the minimum is reached does nothing and the reading goes on.
    if (EnoughReads(program)) SaveBlankByHand(program);
}

// The step is copied, so the comparisons go by the step at the moment of the press even though the
// branches rewrite it. A save step with too few reads matches no branch, and the press has no
// effect.
void PressInStandardMode(Program& program) {
    const std::string step = RunStep(program);
    if (StartsWith(step, "Read")) return SetInstruction(program, kTextWaitBeforeSave);
    if (step == kStepSaveLowStandard && EnoughReads(program)) {
        BlankBox(program, OptionMarksEnd(program, 1) ? 3 : 2).text = MeanText(program);
        // A count left at the minimum would let OfferSave offer the next save before the high
        // standard has been read.
        program.reader.ReadCount = 0;
        RunStep(program) = std::string(kStepLoadHighStandard);
        SetInstruction(program, FlipStandardText());
        SetActionToolTip(program, kTipStartHighStandard);
    } else if (step == kStepSaveHighStandard && EnoughReads(program) && OptionMarksEnd(program, 1)) {
        // The end case is tested before the begin case, which has the same step and would
        // otherwise take the end reading into box 4.
        BlankBox(program, 5).text = MeanText(program);
        program.run.RunMode = std::string(kModeStandby);
        RequestWhatsNext(program);
        program.reader.ReadCount = 0;
    } else if (step == kStepSaveHighStandard && EnoughReads(program)) {
        BlankBox(program, 4).text = MeanText(program);
        SelectModeOption(program, 2);
        RunStep(program) = std::string(kStepLoadFirstSample);
        SetInstruction(program, kTextFirstSample);
        SetActionToolTip(program, "Click to read Copro1");
        program.run.RunMode = std::string(kModeSample);
        program.reader.ReadCount = 0;
    } else if (step == kStepLoadHighStandard) {
        StartReading(program, kStepReadingHighStandard);
    } else if (step == kStepLoadLowStandard) {
        StartReading(program, kStepReadingLowStandard);
    } else if (step == kStepStart) {
        // Moves the step on without reading; the next press finds the load step and starts the low
        // standard.
        RunStep(program) = std::string(kStepLoadLowStandard);
    }
}

// The mean is made into text once, so the box and the log hold the same value. End readings go to
// box 9 and into standby, begin readings to box 8 and on to the first sample.
void SaveSecondCoproByHand(Program& program) {
    const std::string value = MeanText(program);
    if (OptionMarksEnd(program, 2)) {
        BlankBox(program, 9).text = value;
        RunStep(program) = std::string(kStepWhatsNext);
        SetInstruction(program, "Select what you'd like to do next...");
        SetActionToolTip(program, "Click on the option then click [OK]");
        // Logged while the mode still names the copro file: in "STANDBY" no standards file is kept.
        AppendStandardRead(program, value, kSecondCopro);
        program.run.RunMode = std::string(kModeStandby);
        RequestWhatsNext(program);
    } else {
        BlankBox(program, 8).text = value;
        SelectModeOption(program, 3);
        RunStep(program) = std::string(kStepLoadFirstSample);
        SetInstruction(program, kTextFirstSample);
        SetActionToolTip(program, "Click to read the sample");
        AppendStandardRead(program, value, kSecondCopro);
    }
    program.reader.ReadCount = 0;
}

// Load, reading and save steps are built from the two copro ids, so the comparisons follow the ids
// in use. After the first save the step asks for the high standard, and the next press starts
// reading it.
void PressInCoproMode(Program& program) {
    const std::string step = RunStep(program);
    const std::string& low = program.shared.LowCoproId;
    const std::string& high = program.shared.HighCoproId;
    if (StartsWith(step, "Read")) return SetInstruction(program, kTextWaitBeforeSave);
    if (step == SaveCoproStep(low) && EnoughReads(program)) {
        SaveFirstCopro(program);
        SetInstruction(program, "Load the 2nd copro standard;" + std::string(kLineBreak) +
                                    "Wait for Fluorometer to stabilize;" + std::string(kLineBreak) +
                                    "then press <pressbar> or click [Load...]");
        SetActionToolTip(program, "Click to Start reading Copro " + high);
    } else if (step == SaveCoproStep(high) && EnoughReads(program)) {
        SaveSecondCoproByHand(program);
    } else if (step == LoadCoproStep(high)) {
        StartReading(program, ReadingCoproStep(high));
    } else if (step == LoadCoproStep(low)) {
        StartReading(program, ReadingCoproStep(low));
    } else if (step == kStepStart) {
        RunStep(program) = LoadCoproStep(low);
    }
}

// Takes the current mean as Ra without asking, even when it is above Rb. Clearing AwaitingRa makes
// the next sample begin with Rb.
void SaveRaByHand(Program& program) {
    program.run.AwaitingRa = false;
    program.run.SavedRa = program.reader.RunningMean;
    StoreSampleReading(program, kColRa);
    // Runs after Ra is stored, so the row is complete when it is computed. If the step is
    // what's-next afterwards, the line below keeps it.
    ComputeSampleRow(program);
    if (RunStep(program) != kStepWhatsNext) RunStep(program) = std::string(kStepLoadNextSample);
    program.run.ChartColour = kRed;
    SetInstruction(
        program,
        "Press F7 if the current reading is lower than saved then load the next Station Sample and click "
        "[Start] or press <Spacebar>.");
}

void PressInSampleMode(Program& program) {
    // From row 1 on the blank and copro options stand for the end readings, so the captions are
    // changed before the press is handled.
    if (program.station.CurrentRow == 1) MarkEndReadings(program);
    const std::string step = RunStep(program);
    if (StartsWith(step, "Load")) {
        StartReading(program, kStepReadingSample);
        SetInstruction(program, "Reading and averaging sample reads;" + std::string(kLineBreak) +
                                    "<spacebar> will manually save.");
    } else if (step == kStepSaveRb) {
        // No count is checked in the save branches: the step got here through OfferSave, which
        // waits for the minimum. The flag tells OfferSave to look for Ra from now on.
        program.run.AwaitingRa = true;
        program.run.SavedRb = program.reader.RunningMean;
        RunStep(program) = std::string(kStepAcidify);
        StoreSampleReading(program, kColRb);
    } else if (step == kStepSaveRa) {
        SaveRaByHand(program);
    } else if (step == kStepAcidify) {
        // Lets the operator skip the automatic acid detection. The ring is emptied so that
        // readings taken before the acid do not enter the mean of Ra.
        RunStep(program) = std::string(kStepReadingRa);
        ResetReadings(program);
        SetActionToolTip(program, kTipWaitForReads);
        SetInstruction(program, "Press <spacebar> when reading is stable or wait for Autoread.");
    } else if (step == kStepStart) {
        RunStep(program) = std::string(kStepLoadNextSample);
    }
}

// The start of the interval is noted only when the timer was stopped; otherwise each press would
// push the next log line further away.
void StartLogTimer(Program& program) {
    if (!program.host.LogTimerRunning()) program.run.lastLogMs = program.host.ClockMs();
    program.questionsClosed = CatchUpLogLines;
    program.host.StartLogTimer(program.run.logIntervalMs);
}

void CommonStepsOfPress(Program& program) {
    // Noted once, so that opening the port and stamping the log go by the same answer. The result
    // of the opening is not looked at: the run goes on without a port.
    const bool starting = RunStep(program) == kStepStart;
    if (starting) OpenFluorometerPort(program);
    StartLogTimer(program);
    if (starting) {
        const DateTime now = program.host.Now();
        program.run.LogStamp = ShortDate(now) + " " + LongTime(now);
    }
    // Letters anywhere in the station name count, in upper or lower case, so "local 3" is a match
    // through "CAL". The flag is set but not cleared here, and it silences the offscale warning.
    const std::string station = Upper(StaInfo(program, 1).text);
    if (Contains(station, "LAB") || Contains(station, "CAL")) program.run.LabOrCalRun = true;
}

}  // namespace

// Box 7 takes an end reading, box 6 a begin reading. Step and count are set here too, so callers
// add just their texts and colour.
void SaveFirstCopro(Program& program) {
    const std::string value = MeanText(program);
    BlankBox(program, OptionMarksEnd(program, 2) ? 7 : 6).text = value;
    AppendStandardRead(program, value, kFirstCopro);
    program.reader.ReadCount = 0;
    RunStep(program) = LoadCoproStep(program.shared.HighCoproId);
}

// Changes the captions that later decide which branch a blank save takes. Repeated calls write the
// same texts, so callers need not check whether it was done.
void MarkEndReadings(Program& program) {
    ModeOption(program, 0).text = std::string(kOptionEndBlank);
    ModeOption(program, 2).text = std::string(kOptionEndCopros);
}

void PressAction(Program& program) {
    // Has to run first: it opens the port and starts the log timer before a handler starts
    // reading, and one handler stops that timer again.
    CommonStepsOfPress(program);
    const std::string& mode = program.run.RunMode;
    if (mode == kModeBlank || mode == kModeStandby || mode == kModeReload || mode == kModeStart)
        PressInBlankMode(program);
    else if (mode == kModeStandard)
        PressInStandardMode(program);
    else if (mode == kModeCopros)
        PressInCoproMode(program);
    else if (mode == kModeSample || mode == kModeAdded)
        PressInSampleMode(program);
}

// Called with each reading once the ring is full, so it must leave a step alone that is already
// right or must not be left yet. Below the minimum it changes nothing.
void OfferSave(Program& program, int minimumReads, int readCount, float) {
    if (readCount < minimumReads) return;
    const std::string& mode = program.run.RunMode;
    std::string& step = RunStep(program);
    if (mode == kModeBlank) {
        step = std::string(kStepSaveBlank);
        SetActionToolTip(program, "Click to Save Blank");
    } else if (mode == kModeStandard) {
        if (Contains(step, "High")) {
            step = std::string(kStepSaveHighStandard);
            SetActionToolTip(program, "Click to Save High Standard");
        } else if (Contains(step, "Low")) {
            step = std::string(kStepSaveLowStandard);
            SetActionToolTip(program, "Click to Save Low Standard");
        }
    } else if (mode == kModeCopros) {
        const std::string& high = program.shared.HighCoproId;
        const std::string& low = program.shared.LowCoproId;
        // The high id is tested first: with ids S1 and S10 a step naming S10 contains both and is
        // rightly taken as the high one. A step naming neither is left as it is.
        const std::string name = Contains(step, high) ? high : Contains(step, low) ? low : std::string();
        if (name.empty()) return;
        step = SaveCoproStep(name);
        SetActionToolTip(program, "Click to Save Reading of " + name);
    } else if (mode == kModeSample || mode == kModeAdded) {
        // The first offer is Rb, and raising the flag at once keeps the next reading from offering
        // it again. Ra is offered only from a step beginning with "Read", so the steps between,
        // where acid is awaited, are not overwritten. Ra can be saved by hand from the minimum on,
        // while the automatic save waits for five more reads.
        if (!program.run.AwaitingRa) {
            step = std::string(kStepSaveRb);
            SetActionToolTip(program, "Click to Save Rb");
            program.run.AwaitingRa = true;
        } else if (StartsWith(step, "Read")) {
            step = std::string(kStepSaveRa);
            SetActionToolTip(program, "Click to Save Ra");
        }
    }
}

// Starts the loop without a press and leaves mode and step as chosen. Returns false only when the
// port is closed and cannot be opened.
bool StartReadingDirectly(Program& program) {
    if (program.reader.loopRunning) return true;  // the loop opens a lost port again by itself
    if (!program.host.SerialIsOpen() && !OpenFluorometerPort(program)) return false;
    // Must be asked before StartLogTimer, after which the timer runs in any case. A run already
    // being logged keeps its stamp.
    const bool started = program.host.LogTimerRunning();
    StartLogTimer(program);
    if (!started) {
        const DateTime now = program.host.Now();
        program.run.LogStamp = ShortDate(now) + " " + LongTime(now);
    }
    const bool awaitingRa = program.run.AwaitingRa;  // the step chosen says which reading comes
    RunReadingLoop(program);
    // Put back after RunReadingLoop, so that OfferSave offers the reading that belongs to the
    // chosen step.
    program.run.AwaitingRa = awaitingRa;
    return true;
}

}  // namespace tavo
