#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kConfigEditorCaption = "Edit Tavo.cfg";
inline constexpr std::string_view kConfigUpdated = "C:\\TAvo\\tavo.cfg updated.";
inline constexpr std::string_view kCruiseChangeQuestion =
    "Cruise has changed, do you want all cruise references like QUARN path to be changed automatically? "
    "Y/N";
inline constexpr std::string_view kCruiseChangeTitle = "Change Cruise Everywhere?";
inline constexpr std::string_view kExitQuestion = "Do you want to exit TAvo completely? Y/N";
inline constexpr std::string_view kExitTitle = "Close TAvo? Y/N";

// Box 200 + n (`Text1`) shows configuration line n for n = 0..32; line 17 is the two options
// `Option1` 0 "Current Blank or" and 1 "Ave Blank". The groups are the frames `fraGroup` 0..3.
inline constexpr int kFirstSettingBox = 200;
inline constexpr int kLastEditedLine = 32;
inline constexpr int kBlankChoiceLine = 17;
enum BlankChoice { kCurrentBlank = 0, kAveBlank = 1 };

// Builds the controls of `frmEditCFG` and its handlers.
void BuildConfigEditor(Screen& screen);

// "Edit tavo.cfg": opens the editor on the configuration in memory; an editor already open comes
// to the front with what it shows.
void OpenConfigEditor(Program& program);

// The cruise box lost the focus: a new cruise may be carried into every other box.
void CruiseBoxLeft(Program& program);
// "Update tavo.cfg": the history copy, then every filled box into its line, then the file.
void UpdateConfiguration(Program& program);
// "Cancel/Menu": closes the editor without saving and opens the acquisition screen.
void CancelConfigEditor(Program& program);
// "Quit": asks, then ends the program.
void QuitFromConfigEditor(Program& program);

}  // namespace tavo
