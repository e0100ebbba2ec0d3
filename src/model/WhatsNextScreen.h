#pragma once

#include <string_view>

#include "model/Configuration.h"
#include "model/Screen.h"

namespace tavo {

struct Program;

inline constexpr std::string_view kWhatsNextCaption = "Select What's Next";

// The choices Option1(0..6) of the What's Next dialog `frmWhatsNext`.
enum WhatsNextChoice {
    kNextStationChoice = 0,
    kAddSampleChoice = 1,
    kEndBlankChoice = 2,
    kEndStandardChoice = 3,
    kEndCoprosChoice = 4,
    kPrintSaveChoice = 5,
    kQuitChoice = 6,
};
inline constexpr int kWhatsNextChoices = 7;

// The check boxes Check2(0) and Check2(1).
inline constexpr int kPrinterOnlineBox = 0;
inline constexpr int kAccessFileBox = 1;

inline constexpr std::string_view kProgressCaption = "Saving, Printing Data... Please Wait";
inline constexpr std::string_view kProgressFirstText =
    "Saving, printing data over the network... be patient...";

// Builds the dialog: the seven choices ("&Next Station" selected), "OK" (holding the focus),
// "Cancel", the check boxes "Printer Online" and "Access File" ticked when configuration lines 36
// and 37 read 1, the reminder line and the menu item "&Printer Select". No handlers.
void BuildWhatsNextScreen(Screen& screen, const Configuration& configuration);
// The progress window `frmProgress`: one bold line, lblProgress.
void BuildProgressScreen(Screen& screen);

// What the station save reads from the dialog. Before the dialog is built the check boxes read as
// the configuration sets them and "&Next Station" as chosen.
bool PrinterOnline(Program& program);
bool AccessFile(Program& program);
bool NextStationChosen(Program& program);
// The first selected choice, -1 when none is.
int SelectedWhatsNextChoice(Program& program);

Control& WhatsNextChoiceOption(Program& program, int index);  // Option1(index)
Control& WhatsNextOK(Program& program);                       // cmdOK
Control& ProgressText(Program& program);                      // lblProgress of frmProgress

}  // namespace tavo
