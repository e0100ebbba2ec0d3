#include "main/VirtualBench.h"

#include <cstdio>

#include "app/Program.h"
#include "main/DemoSimulator.h"
#include "screen/AquireScreen.h"

namespace tavo {
namespace {

// What the hands did, in words for the terminal the demo runs in.
std::string Narrate(const std::string& command) {
    if (command == "phase blank") return "the blank goes into the fluorometer";
    if (command == "phase copro-low") return "the low copro standard goes in";
    if (command == "phase copro-high") return "the high copro standard goes in";
    if (command == "phase low-standard") return "the solid standard goes in, low side";
    if (command == "phase high-standard") return "the solid standard is flipped to high";
    if (command == "phase sample") return "the next sample goes in";
    if (command == BenchHands::kAcidCommand) return "one squirt of 10% HCl into the sample";
    return command;
}

}  // namespace

VirtualBench::VirtualBench(Program& program, DemoSimulator& simulator, QObject* parent)
    : QObject(parent), m_program(program), m_simulator(simulator) {
    m_clock.start();
    m_timer.setInterval(kLookMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
    m_timer.start();
}

void VirtualBench::Look() {
    // Until "Run Samples" the acquisition screen has no controls.
    if (m_program.screens.frmAquire.Find("Command1") == nullptr) return;
    BenchView view;
    view.step = RunStep(m_program);
    view.lowCoproId = m_program.shared.LowCoproId;
    view.highCoproId = m_program.shared.HighCoproId;
    view.nowMs = m_clock.elapsed();
    for (const std::string& command : m_hands.Look(view)) {
        m_simulator.Send(command);
        std::fprintf(stderr, "tavo demo: %s\n", Narrate(command).c_str());
    }
}

}  // namespace tavo
