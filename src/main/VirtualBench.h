#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "main/BenchHands.h"

namespace tavo {

struct Program;
class DemoSimulator;

// Watches the run and changes the simulator's cuvette the way the analyst's hands would: the
// blank, the copros, each sample, and the acid a moment after the step asks for it. With autoplay
// it also presses what the analyst would press, from "Run Samples" to the last sample and the
// What's Next dialog's "Next Station", and ends the program once the next station is on the
// screen: a whole station without a hand on the keyboard. Played by keys, the station's steps go
// by Enter and Space as an analyst presses them, "Acidify" included, before the acid is in.
enum class Autoplay { kOff, kClicks, kKeys };

class VirtualBench : public QObject {
public:
    static constexpr int kLookMs = 200;
    static constexpr int kEndAfterMs = 3000;  // the finished station stays on screen this long

    // readingIntervalMs: the simulator's time between readings, which sets how long a new cuvette
    // takes to settle. samples: the station's samples by row, as the simulator should read them.
    VirtualBench(Program& program, DemoSimulator& simulator, Autoplay autoplay, int readingIntervalMs,
                 std::vector<BenchSample> samples, QObject* parent = nullptr);

    // Runs once, when the third sample's Ra is about to be saved, its Rb saved and two samples
    // done: the station in progress, as a picture of the demo shows it.
    void WhenStationInProgress(std::function<void()> then) { m_inProgress = std::move(then); }
    // Runs once with autoplay, when the station is done and the What's Next dialog waits, before
    // autoplay chooses "Next Station" there.
    void WhenStationDone(std::function<void()> then) { m_done = std::move(then); }
    // With autoplay: once the station (a CAL run) is saved, computes and accepts its calibration in
    // the calibration window before the program ends.
    void CalibrateAtTheEnd() { m_calibrate = true; }

private:
    void Look();
    void Play(const std::string& step, long long now);
    void PressAction();

    Program& m_program;
    DemoSimulator& m_simulator;
    Autoplay m_autoplay;
    int m_pressAfterMs;  // a load step waits this long for the cuvette to settle
    BenchHands m_hands;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::string m_step;           // the step seen last
    long long m_stepSince = 0;    // when it began
    bool m_pressed = false;       // autoplay pressed the action in this step
    bool m_stationSaved = false;  // "Next Station" was pressed: the next station comes up
    bool m_calibrate = false;
    bool m_calibrated = false;
    bool Calibrate();
    std::function<void()> m_inProgress;
    std::function<void()> m_done;
};

}  // namespace tavo
