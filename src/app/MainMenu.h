#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kMainMenuCaption = "Pelamar Fluorometer Logging Program (TAvo) v2007_0707b";
inline constexpr std::string_view kQuitQuestion = "Do you want to Quit? Y/N";
inline constexpr std::string_view kQuitTitle = "Exit the Program?";
inline constexpr std::string_view kConfigurationReloaded = "New tavo.cfg loaded.";
inline constexpr std::string_view kChlFileFilter = "Chl Data Files (Chl*)|Chl*";

// The boxes under "Last Station Run" (Text1 0..4) and the buttons (Command1 0..5).
enum MainMenuBox { kBoxProcNumber = 0, kBoxLineSta, kBoxOperator, kBoxRunTime, kBoxLastTube };
enum MainMenuButton {
    kButtonRunSamples = 0,
    kButtonEditCfg,
    kButtonViewChl,
    kButtonViewBlanks,
    kButtonQuit,
    kButtonReload
};

// Builds the controls of the main menu `FrmMain` and sets its handlers.
void BuildMainMenu(Screen& screen);

// Builds the main menu and runs its start-up: configuration, the last station run, derived values.
void LoadMainMenu(Program& program);

// Fills the five boxes from the configuration and keeps TubeNum in step with the last one.
void FillLastStationRun(Program& program);

}  // namespace tavo
