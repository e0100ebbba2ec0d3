#pragma once

#include "model/Program.h"

namespace tavo {

inline constexpr float kBlankLowerLimit = 0.0028f;
inline constexpr double kFirstCoproTolerance = 0.3;
inline constexpr double kSecondCoproTolerance = 0.5;
inline constexpr float kAcidAddedDeviation = 0.06f;
inline constexpr double kRaAboveRbMargin = 0.1;
inline constexpr int kExtraRaReads = 5;

// In step "Reading Ra": while the average stays more than 0.1 above the saved Rb (and F3 did not
// allow it) the count restarts, so "Save Ra" is not offered.
void GuardRaAboveRb(Program& program);

// The automatic save of a stable reading with its acceptance checks, and the acid detection; run
// on every pass while Autoread is ticked.
void EvaluateReading(Program& program);

// The autoread criterion (configuration line 14) and the blank's upper limit (line 35 for a
// fluorometer named AWOL..., else line 34).
float AutoreadCriterion(const Program& program);
float BlankUpperLimit(const Program& program);

}  // namespace tavo
