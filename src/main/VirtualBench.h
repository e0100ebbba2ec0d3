#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "main/BenchHands.h"

namespace tavo {

struct Program;
class DemoSimulator;

// Watches the run and changes the simulator's cuvette the way the analyst's hands would: the
// blank, the copros, each sample, and the acid a moment after the step asks for it.
class VirtualBench : public QObject {
public:
    static constexpr int kLookMs = 200;

    VirtualBench(Program& program, DemoSimulator& simulator, QObject* parent = nullptr);

private:
    void Look();

    Program& m_program;
    DemoSimulator& m_simulator;
    BenchHands m_hands;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

}  // namespace tavo
