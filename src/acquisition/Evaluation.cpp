/*
 * Decides whether a steady reading is saved without a key press, and follows a sample through the
 * adding of acid. EvaluateReading takes one snapshot of the shown average and deviation and hands
 * it to the branch for the current run mode, which goes on by the run step. A saving branch waits
 * for enough counted reads and a deviation within the criterion, asks the operator about doubtful
 * values, then stores the mean and moves the run on. The save steps it looks for are set by
 * OfferSave, which the reader calls when its ring is full.
 */
#include "acquisition/Evaluation.h"

#include <cmath>
#include <cstdlib>

#include "acquisition/FluorometerReader.h"
#include "acquisition/MeasurementSequence.h"
#include "acquisition/ModeOptions.h"
#include "acquisition/StandardReadLog.h"
#include "common/Formats.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/Configuration.h"
#include "model/RunSteps.h"
#include "model/WindowRequests.h"
#include "output/PigmentCalculation.h"

namespace tavo {
namespace {

constexpr int kValueWidth = 30;
constexpr std::string_view kBelowBlankTitle = "Current value <= to beginning blank!";

// What the evaluation looks at, read once per pass from the screen as shown.
struct Shown {
    float sd = 0.0f;       // txtStats 2
    float average = 0.0f;  // txtReading
    bool stable = false;
};

// Works from the texts in the boxes, so the decisions rest on the rounded numbers the operator
// sees. Deviation and criterion are both floats made from text, so a deviation shown equal to the
// criterion counts as stable.
Shown ReadShown(Program& program) {
    const Screen& screen = program.screens.frmAquire;
    Shown shown;
    shown.sd = static_cast<float>(NumberOf(screen.At("txtStats", 2).text));
    shown.average = static_cast<float>(NumberOf(screen.At("txtReading").text));
    shown.stable = shown.sd <= AutoreadCriterion(program);
    return shown;
}

// A value as the screen shows it, in ten-thousandths (the four decimals of the average boxes).
// Margins and differences are judged on these, so the program decides as the shown numbers
// read, whatever width each value was held in.
long long ShownUnits(double value) {
    // Formatting drops what lies beyond the fourth decimal and rounding gives a whole number:
    // 0.30004 is shown as 0.3000 and becomes 3000. Comparisons of such units are free of binary
    // rounding.
    return std::llround(NumberOf(Format(value, fmt::kAverage)) * 10000.0);
}

// A question counts as refused only when answered No.
bool Refused(Program& program, const std::string& text, const std::string& title, Icon icon) {
    return Ask(program, text, title, Buttons::YesNo, icon) == Answer::No;
}

// extra raises the bar above the minimum: with MinimumReads at 10 and kExtraRaReads at 5, Ra is
// saved from a count of 15 on.
bool EnoughReads(const Program& program, int extra = 0) {
    return program.reader.ReadCount >= program.reader.MinimumReads + extra;
}

std::string MeanText(const Program& program) {
    return Format(program.reader.RunningMean, fmt::kAverage);
}

// Sends the run back to a load step after a refused save. The mode is left alone, so the same kind
// of reading is taken again.
void Reload(Program& program, std::string step) {
    RunStep(program) = std::move(step);
    program.run.ChartColour = kMagenta;
}

void SaveBeginBlank(Program& program) {
    RunState& run = program.run;
    run.RunBlank = MeanText(program);
    BlankBox(program, 0).text = run.RunBlank;
    // Logged before the mode changes below, because the standards file is chosen by the run mode.
    AppendStandardRead(program, run.RunBlank);
    SelectModeOption(program, 2);
    run.ChartColour = kRed;
    SetInstruction(program, LoadCoproStep(program.shared.LowCoproId) +
                                " and click [Start] or press <Spacebar> when stable.");
    run.RunMode = std::string(kModeCopros);
    // The blank's reads must not make up the minimum of the copro standard that follows.
    program.reader.ReadCount = 0;
}

void SaveEndBlank(Program& program) {
    RunState& run = program.run;
    run.EndBlankValue = MeanText(program);
    BlankBox(program, 1).text = run.EndBlankValue;
    AppendStandardRead(program, run.EndBlankValue);
    run.ChartColour = kRed;
    RunStep(program) = std::string(kStepEndBlankSaved);
    SetInstruction(program, "Select the option you'd like to do next.");
    program.reader.RingIndex = 0;
    // Neither EvaluateReading nor OfferSave has a branch for standby, so further readings cannot
    // save the end blank a second time.
    run.RunMode = std::string(kModeStandby);
    RequestWhatsNext(program);
}

// The low question is asked only if the high one was not refused. Both limits are strict: a shown
// 0.0028 passes the lower one, 0.0027 asks. The caption of mode option 0 then tells a begin blank
// from an end blank; with another caption nothing is saved.
void EvaluateBlank(Program& program, const Shown& shown) {
    if (!StartsWith(RunStep(program), "Save") || !EnoughReads(program) || !shown.stable) return;
    const float limit = BlankUpperLimit(program);
    bool refused =
        shown.average > limit && Refused(program, "Blank reading is high! Save anyways? Y/N",
                                         "Current value > than" + FormatGeneral(limit), Icon::None);
    if (!refused && shown.average < kBlankLowerLimit)
        refused = Refused(program, "Blank reading is low! Save anyways? Y/N", "Current value < than 0.0028!",
                          Icon::Error);
    if (refused) {
        Reload(program, std::string(kStepLoadBlank));
        SetInstruction(program, "Reload blank and click [Start] or press <Spacebar>.");
        // In blank mode OfferSave looks at the count alone, so a count left at the minimum would
        // turn the load step straight back into a save step.
        program.reader.ReadCount = 0;
        return;
    }
    const std::string& caption = ModeOption(program, 0).text;
    if (caption == kOptionBeginBlank)
        SaveBeginBlank(program);
    else if (caption == kOptionEndBlank)
        SaveEndBlank(program);
}

// Equality counts as too low: with a blank of 0.0500 an average of 0.0500 asks and 0.0501 passes.
// RunBlank was formatted like the shown average, so both sides carry the same decimals.
bool RefusedBelowBlank(Program& program, const Shown& shown, const std::string& text) {
    const float blank = static_cast<float>(NumberOf(program.run.RunBlank));
    return blank >= shown.average && Refused(program, text, std::string(kBelowBlankTitle), Icon::Error);
}

void EvaluateLowStandard(Program& program, const Shown& shown) {
    if (RefusedBelowBlank(program, shown, "Low standard reading is too low! Save anyways? Y/N"))
        return Reload(program, std::string(kStepLoadLowStandard));
    const std::string value = MeanText(program);
    // Box 3 takes the low standard read at the end of a run, box 2 the one from its beginning.
    BlankBox(program, OptionMarksEnd(program, 1) ? 3 : 2).text = value;
    AppendStandardRead(program, value);
    program.reader.ReadCount = 0;
    RunStep(program) = std::string(kStepLoadHighStandard);
    SetInstruction(program, FlipStandardText());
    SetActionToolTip(program, kTipStartHighStandard);
    program.run.ChartColour = kRed;
}

// An end standard goes to box 5 and closes with standby and the choice of what is next; a begin
// standard goes to box 4 and leads on to the first sample. In both cases the value is logged
// before the mode changes, since the log depends on the mode.
void EvaluateHighStandard(Program& program, const Shown& shown) {
    if (RefusedBelowBlank(program, shown, "High standard reading is too low! Save anyways? Y/N"))
        return Reload(program, std::string(kStepLoadHighStandard));
    const std::string value = MeanText(program);
    if (OptionMarksEnd(program, 1)) {
        BlankBox(program, 5).text = value;
        AppendStandardRead(program, value);
        program.run.RunMode = std::string(kModeStandby);
        RequestWhatsNext(program);
    } else {
        BlankBox(program, 4).text = value;
        AppendStandardRead(program, value);
        SelectModeOption(program, 2);
        program.run.ChartColour = kRed;
        RunStep(program) = std::string(kStepLoadFirstSample);
        SetInstruction(program, kTextFirstSample);
        program.run.RunMode = std::string(kModeSample);
    }
    program.reader.ReadCount = 0;
}

void EvaluateStandard(Program& program, const Shown& shown) {
    if (!EnoughReads(program) || !shown.stable) return;
    // This refers to the live step, which the handlers rewrite, so each match returns at once
    // instead of comparing the new step.
    const std::string& step = RunStep(program);
    if (step == kStepSaveLowStandard) return EvaluateLowStandard(program, shown);
    if (step == kStepSaveHighStandard) return EvaluateHighStandard(program, shown);
}

// Without a logged average above 0 there is nothing to compare and the reading is accepted.
// Otherwise the difference must exceed the tolerance: with 0.9000 logged and a tolerance of 0.3, a
// shown 1.2000 differs by 3000 units and passes, while 1.2001 differs by 3001 and asks.
bool RefusedOffAverage(Program& program, const Shown& shown, int averageBox, double tolerance) {
    const double logged = NumberOf(StaInfo(program, averageBox).text);
    return logged > 0 && std::llabs(ShownUnits(shown.average) - ShownUnits(logged)) > ShownUnits(tolerance) &&
           Refused(program, "Copro reading differs from average! Save anyways? Y/N",
                   std::string(kBelowBlankTitle), Icon::Error);
}

// Box, log entry, count and next step are left to SaveFirstCopro, which the manual save shares, so
// both ways leave the run in the same state.
void EvaluateFirstCopro(Program& program, const Shown& shown) {
    const std::string& high = program.shared.HighCoproId;
    if (RefusedOffAverage(program, shown, 12, kFirstCoproTolerance))
        return Reload(program, LoadCoproStep(program.shared.LowCoproId));
    SaveFirstCopro(program);
    SetInstruction(program, "Insert 2nd Copro Standard." + std::string(kLineBreak) +
                                "Wait for lcd \"OVER\" to become numeric " + std::string(kLineBreak) +
                                "then press <pressbar> or click [Load...]");
    SetActionToolTip(program, "Click to Start reading " + high);
    program.run.ChartColour = kRed;
}

// End readings go to box 9 and into standby, begin readings to box 8 and on to the samples. The
// log entry comes before the mode change in both.
void EvaluateSecondCopro(Program& program, const Shown& shown) {
    if (RefusedOffAverage(program, shown, 13, kSecondCoproTolerance))
        return Reload(program, LoadCoproStep(program.shared.HighCoproId));
    const std::string value = MeanText(program);
    if (OptionMarksEnd(program, 2)) {
        BlankBox(program, 9).text = value;
        AppendStandardRead(program, value, kSecondCopro);
        program.run.RunMode = std::string(kModeStandby);
        program.reader.ReadCount = 0;
        RequestWhatsNext(program);
    } else {
        BlankBox(program, 8).text = value;
        AppendStandardRead(program, value, kSecondCopro);
        RunStep(program) = std::string(kStepLoadFirstSample);
        SetInstruction(program, kTextFirstSample);
        program.run.RunMode = std::string(kModeSample);
        program.reader.ReadCount = 0;
    }
    SelectModeOption(program, 3);
    program.run.ChartColour = kRed;
}

void EvaluateCopros(Program& program, const Shown& shown) {
    if (!EnoughReads(program) || !shown.stable) return;
    const std::string& step = RunStep(program);
    if (step == SaveCoproStep(program.shared.LowCoproId)) return EvaluateFirstCopro(program, shown);
    if (step == SaveCoproStep(program.shared.HighCoproId)) return EvaluateSecondCopro(program, shown);
}

void EvaluateRb(Program& program) {
    const float blank = static_cast<float>(NumberOf(BlankBox(program, 0).text));
    if (blank > program.reader.RunningMean &&
        Refused(program, "Average sample read is less than the blank! OK? Y/N",
                "Sample Reading is Lower than Blank!", Icon::Error)) {
        // The step stays at saving Rb while the count goes on from 1, so with a minimum of 10 nine
        // more reads pass before the question can return.
        program.reader.ReadCount = 1;
        return;
    }
    // Tells OfferSave that Ra comes next; it then leaves the step alone until one beginning with
    // "Read" is set.
    program.run.AwaitingRa = true;
    program.run.SavedRb = program.reader.RunningMean;
    RunStep(program) = std::string(kStepAcidify);
    StoreSampleReading(program, kColRb);
}

void EvaluateRa(Program& program) {
    RunState& run = program.run;
    if (program.reader.RunningMean > run.SavedRb) {
        const Answer answer = Ask(program, "Ra > Rb! Do you want to save this value anyway? Y/N", "Ra > Rb!",
                                  Buttons::YesNo, Icon::None);
        SetInstruction(program, "Ra is > than Rb.  Manual save is required or wait till Ra < Rb.");
        // Only Yes saves here: a question closed in some other way counts as a refusal, the
        // opposite of Refused. The emptied ring keeps the refused readings out of the next mean.
        if (answer != Answer::Yes) {
            program.reader.ReadCount = 0;
            RunStep(program) = std::string(kStepReadingRa);
            ResetReadings(program);
            return;
        }
    }
    // With the flag down, OfferSave offers Rb first for the next sample.
    run.AwaitingRa = false;
    run.SavedRa = program.reader.RunningMean;
    StoreSampleReading(program, kColRa);
    ComputeSampleRow(program);
    // A what's-next step found after ComputeSampleRow is kept, so the run does not ask for another
    // sample.
    if (RunStep(program) != kStepWhatsNext) RunStep(program) = std::string(kStepLoadNextSample);
    SetInstruction(program, "Load the next Station Sample and click [Start] or press <Spacebar>.");
    run.ChartColour = kRed;
    // Leave to accept a high Ra holds for one sample and must be given anew for the next.
    run.RaAboveRbAllowed = false;
}

// Follows one sample through saving Rb, waiting for acid, waiting for the drop, reading Ra and
// saving it. Passes that match none of these update the bar colour or the tool tip.
void EvaluateSample(Program& program, const Shown& shown) {
    if (program.station.CurrentRow == 1) MarkEndReadings(program);
    const std::string& step = RunStep(program);
    if (step == kStepSaveRb && EnoughReads(program) && shown.stable) return EvaluateRb(program);
    if (step == kStepSaveRa && EnoughReads(program, kExtraRaReads) && shown.stable)
        return EvaluateRa(program);
    // A spread above 0.06 is taken as the sign of added acid. The return matters: step refers to
    // the live step, so going on would test the acidified case with the same reading.
    if (step == kStepAcidify && shown.sd > kAcidAddedDeviation) {
        RunStep(program) = std::string(kStepAcidified);
        return;
    }
    // Ra is read only once the average has fallen below Rb. The reset then empties the ring, so
    // readings from before the drop stay out of Ra.
    if (step == kStepAcidified && shown.average < program.run.SavedRb) {
        RunStep(program) = std::string(kStepReadingRa);
        ResetReadings(program);
        SetActionToolTip(program, kTipWaitForReads);
        SetInstruction(program, "Reading acidified sample...");
        return;
    }
    if (shown.sd > kAcidAddedDeviation && StartsWith(step, "Load"))
        program.run.ChartColour = kMagenta;
    else
        SetActionToolTip(program, "When SD <= " + FormatGeneral(AutoreadCriterion(program)) +
                                      ", mean value will be saved.");
}

}  // namespace

float AutoreadCriterion(const Program& program) {
    return static_cast<float>(NumberOf(ConfigValue(program.configuration, 14, kValueWidth)));
}

float BlankUpperLimit(const Program& program) {
    const bool awol = Upper(ConfigValue(program.configuration, 6, 4)) == "AWOL";
    return static_cast<float>(NumberOf(ConfigValue(program.configuration, awol ? 35 : 34, kValueWidth)));
}

// Works in shown units: with Rb at 2.0000 the bound is 20000 + 1000, so 2.1000 is let through and
// 2.1001 restarts the count. A count of 0 is what holds OfferSave back.
void GuardRaAboveRb(Program& program) {
    const double average = NumberOf(program.screens.frmAquire.At("txtReading").text);
    if (ShownUnits(average) - (ShownUnits(program.run.SavedRb) + ShownUnits(kRaAboveRbMargin)) > 0 &&
        !program.run.RaAboveRbAllowed) {
        program.reader.ReadCount = 0;
        SetInstruction(program, "Ra greater than Rb... Wait..." + std::string(kLineBreak) +
                                    "or press spacebar to accept Ra value.");
    }
    SetActionToolTip(program, kTipWaitForMinimum);
}

void EvaluateReading(Program& program) {
    BlankBox(program, 10).text = Format(AutoreadCriterion(program), fmt::kDeviation);
    const Shown shown = ReadShown(program);
    const std::string& mode = program.run.RunMode;
    // mode refers to the live run mode and a save may change it, for instance from blank to
    // copros. Returning from each branch keeps one pass from entering a second one.
    if (mode == kModeBlank) return EvaluateBlank(program, shown);
    if (mode == kModeStandard) return EvaluateStandard(program, shown);
    if (mode == kModeCopros) return EvaluateCopros(program, shown);
    if (mode == kModeSample || mode == kModeAdded) return EvaluateSample(program, shown);
}

}  // namespace tavo
