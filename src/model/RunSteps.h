#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

// Mode words of the run.
inline constexpr std::string_view kModeBlank = "BLANK";
inline constexpr std::string_view kModeStandard = "STANDARD";
inline constexpr std::string_view kModeCopros = "COPROS";
inline constexpr std::string_view kModeSample = "SAMPLE";
inline constexpr std::string_view kModeAdded = "ADDED";
inline constexpr std::string_view kModeStandby = "STANDBY";
inline constexpr std::string_view kModeReload = "RELOAD";
inline constexpr std::string_view kModeRecalc = "RECALC";
inline constexpr std::string_view kModeStart = "START";

// Steps (captions of the action button) that more than one operation compares or sets.
inline constexpr std::string_view kStepLoadBlank = "Load Blank";
inline constexpr std::string_view kStepLoadBeginBlank = "Load Begin Blank";
inline constexpr std::string_view kStepReadingBeginBlank = "Reading Begin Blank";
inline constexpr std::string_view kStepSaveBlank = "Save &Blank";
inline constexpr std::string_view kStepEndBlankSaved = "What's Next?";
inline constexpr std::string_view kStepLoadLowStandard = "Load Low Standard";
inline constexpr std::string_view kStepLoadHighStandard = "Load High Standard";
inline constexpr std::string_view kStepReadingLowStandard = "Reading Low Standard";
inline constexpr std::string_view kStepReadingHighStandard = "Reading High Standard";
inline constexpr std::string_view kStepSaveLowStandard = "Save Low Standard";
inline constexpr std::string_view kStepSaveHighStandard = "Save High Standard";
inline constexpr std::string_view kStepLoadFirstSample = "Load 1st Sample";
inline constexpr std::string_view kStepLoadNextSample = "Load Next Sample";
inline constexpr std::string_view kStepLoadStationSample = "Load Station Sample";
inline constexpr std::string_view kStepReadingSample = "Reading Station Sample";
inline constexpr std::string_view kStepSaveRb = "Save Rb";
inline constexpr std::string_view kStepAcidify = "Acidify";
inline constexpr std::string_view kStepAcidified = "Acidified";
inline constexpr std::string_view kStepReadingRa = "Reading Ra";
inline constexpr std::string_view kStepSaveRa = "Save Ra";
inline constexpr std::string_view kStepWhatsNext = "What's Next";

// Captions of the mode options that carry the state of the run's end readings.
inline constexpr std::string_view kOptionBeginBlank = "Begin Blank";
inline constexpr std::string_view kOptionEndBlank = "End Blank";
inline constexpr std::string_view kOptionLoadBlank = "Load Blank";
inline constexpr std::string_view kOptionEndCopros = "EndCopr";
inline constexpr std::string_view kEndMark = "End";

// Texts that the action and the automatic save both show.
inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kTipWaitForReads = "Wait for the min number of reads...";
inline constexpr std::string_view kTipWaitForMinimum = "Wait for minimum number of reads";
inline constexpr std::string_view kTipStartHighStandard = "Click to Start reading the high standard";
inline constexpr std::string_view kTextFirstSample =
    "Load the first Station Sample and click [Start] or press <Spacebar>.";
inline constexpr std::string_view kTextWaitBeforeSave = "Wait! Read minimum number of reads before save...";

inline std::string LoadCoproStep(std::string_view copro) {
    return "Load Copro " + std::string(copro);
}
inline std::string ReadingCoproStep(std::string_view copro) {
    return "Reading " + std::string(copro);
}
inline std::string SaveCoproStep(std::string_view copro) {
    return "Save " + std::string(copro);
}

// "Flip the standard ..." after the low standard is saved.
std::string FlipStandardText();

// The mode option's caption names an end reading: saves go into the "End" box of their pair.
bool OptionMarksEnd(Program& program, int option);

}  // namespace tavo
