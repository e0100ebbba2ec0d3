#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavo {

// The fluorometer reader's state, one copy for the program.
struct ReaderState {
    std::vector<float> ReadingRing = std::vector<float>(10, 0.0f);  // sized to ReadsToAverage at set-up
    short RingIndex = 0;
    int ringReadings = 0;  // readings put into the ring since it was last emptied, up to its length
    short ReadCount = 0;
    float RunningMean = 0.0f;
    double RunningSd = 0.0;
    std::string LastRawText;
    float OffscaleLimit = 47.0f;
    std::string receiveBuffer;
    int ReadsToAverage = 10;
    int MinimumReads = 10;

    bool loopRunning = false;       // a reading step has started the loop and the step is not "&Start"
    bool passRunning = false;       // guards against a pass inside a pass
    bool portWasOpen = false;       // open at the last look: closed now means the device went away
    bool portTroubleTold = false;   // the analyst knows the port is not talking; told again once it worked
    long long quietSinceMs = 0;     // the clock at the last reading, or at the port's opening when later
    bool silenceShown = false;      // the instructions say that no reading comes
    std::string textBeforeSilence;  // the instructions that notice took the place of
    std::optional<int> ringLengthToldFor;  // the ReadsToAverage the analyst heard was brought into 2..20
};

}  // namespace tavo
