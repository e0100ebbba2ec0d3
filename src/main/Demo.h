#pragma once

#include <string>

namespace tavo {

// Prepares a demo home and data folder, starts the fluorometer simulator on a pseudo-terminal
// and runs the program in windows against it, with a virtual bench that changes the cuvettes.
// TAVO_DEMO_AUTOPLAY=1 also presses the buttons, from "Run Samples" to the end of the station;
// TAVO_DEMO_INTERVAL=MS sets the time between readings (default one a second);
// TAVO_DEMO_PICTURES=DIR grabs the acquisition screen into DIR/acquisition.png when the third sample's Ra is
// about to be saved, and into DIR/station-end.png when the station is done. SIGINT, SIGTERM and
// SIGHUP end it as its windows would; it returns 128 + the signal's number then.
int RunDemo(int& argc, char** argv, const std::string& homeOption);

}  // namespace tavo
