#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kRecalcCaption = "Data found - recalculate or reload base?";
inline constexpr std::string_view kRecalcText =
    "Samples with this proc# appear to have been run already.  If this is an error, select [Reload Base "
    "File] "
    "and run samples or key-enter missing data, otherwise, to recalculate/reprint use [Recalculate Data].";

// The boxes Text1(0..4) and buttons Command1(0..2) of the recalculate dialog `frmRecalc`.
enum RecalcBox {
    kRecalcVial = 0,
    kRecalcBeginBlank = 1,
    kRecalcEndBlank = 2,
    kRecalcExtraction = 3,
    kRecalcFiltered = 4
};
enum RecalcButton { kRecalcData = 0, kReloadBase = 1, kRecalcCancel = 2 };

// Builds the dialog with its text (label `lblText`), boxes and buttons, and its handlers.
void BuildRecalcScreen(Screen& screen);

// Shows the dialog in front of the other windows without waiting for it.
void OpenRecalcDialog(Program& program);

// The three buttons.
void RecalculateDataClicked(Program& program);
void ReloadBaseFileClicked(Program& program);
void CloseRecalcDialog(Program& program);
// "Cancel": the loaded readings stay, and the next reading goes to the first row that holds none;
// with every row read, the run waits at "&Start" and the analyst is told (a double click on a
// cell reads a row again).
void CancelRecalcDialog(Program& program);

}  // namespace tavo
