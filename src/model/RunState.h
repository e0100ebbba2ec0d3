#pragma once

#include <string>

#include "model/Screen.h"

namespace tavo {

inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kMagenta{255, 0, 255};

// The measurement sequence's state besides the step, which is the caption of the action button.
struct RunState {
    std::string RunMode = "BLANK";
    bool AwaitingRa = false;
    float SavedRb = 0.0f;
    float SavedRa = 0.0f;
    std::string RunBlank;
    std::string EndBlankValue;
    Rgb ChartColour = kMagenta;
    bool LabOrCalRun = false;
    bool RaAboveRbAllowed = false;
    std::string LogStamp;
    int logIntervalMs = 1000;
    long long lastLogMs = 0;       // when the last timer line was due
    bool lastLogCaughtUp = false;  // that line was written for an interval a question held up
    bool writingLogLine = false;   // a tick's line is being written (its retry question may be open)
    bool catchingUpLog = false;
    bool paused = false;            // "&Pause" pressed: passes do nothing until "&Resume"
    std::string pausedInstruction;  // the instruction shown when the pause began
    int selectedModeOption = 0;     // the mode option selected before the analyst's latest click
};

}  // namespace tavo
