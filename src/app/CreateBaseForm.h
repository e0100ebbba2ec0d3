#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kCreateBaseCaption = "Create Chl Base File";
inline constexpr std::string_view kMaxSamplesMessage = "Max number of samples is 100!";

// The boxes of the creation form `frmCreateBase`, Text1(0..6).
enum CreateBaseBox {
    kCreateProcNum = 0,
    kCreateLineSta = 1,
    kCreateSampleCount = 2,
    kCreateStartBottle = 3,
    kCreateStartVial = 4,
    kCreateFiltDate = 5,
    kCreateFiltTime = 6,
};

// Builds the creation form: seven labelled boxes Text1(0..6), "Create File" (`cmdCreate`) and
// "Quit" (`cmdQuit`), with its handlers. Enter in a box moves the focus to the next one.
void BuildCreateBaseScreen(Screen& screen);

// Opens the form with the processing number filled in; the acquisition screen stays hidden.
void OpenCreateBase(Program& program);

// "Create File": checks the boxes, writes the base file and loads the station.
void CreateBaseFile(Program& program);
// "Quit": closes the form and ends the program.
void QuitCreateBase(Program& program);

}  // namespace tavo
