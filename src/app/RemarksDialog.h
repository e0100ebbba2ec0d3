#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kRemarksCaption = "Run Remarks";

// The choices of `frmRemarks`: `optSource` 0 "Filterer", 1 "Reader"; `optFor` 0 "Current/Last Run",
// 1 "Next Sample".
enum RemarkSource { kFilterer = 0, kReader = 1 };
enum RemarkFor { kCurrentOrLastRun = 0, kNextSample = 1 };

// Builds the dialog with "Reader" and "Next Sample" chosen, and its handlers.
void BuildRemarks(Screen& screen);

// Shows the dialog without waiting; it is built the first time and keeps its text and choices.
void OpenRemarks(Program& program);

// The table row a remark goes to: the last sample run for "Current/Last Run" while the step names
// the next one, else CurrentRow.
int RemarkRow(Program& program, RemarkFor target);

// The remark as the station's files can carry it: one line, no field separator, no outer blanks.
std::string RemarkText(std::string_view typed);

// "OK": stores the remark for its sample and source, replacing an earlier one of that source, in the
// row's comment cell ("FiltCom" or "ReadCom") and in the record field that the reading log carries.
// The dialog stays open.
void StoreRemark(Program& program);
// "Cancel": hides the dialog; nothing is stored.
void HideRemarks(Program& program);

}  // namespace tavo
