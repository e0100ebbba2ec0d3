#include "main/VirtualBench.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/Login.h"
#include "app/MainMenu.h"
#include "common/Text.h"
#include "main/DemoSimulator.h"
#include "model/AquireScreen.h"
#include "model/Events.h"
#include "model/Program.h"
#include "model/RunSteps.h"

namespace tavo {
namespace {

// What the hands did, in words for the terminal the demo runs in.
std::string Narrate(const std::string& command) {
    if (command == "phase blank") return "the blank goes into the fluorometer";
    if (command == "phase copro-low") return "the low copro standard goes in";
    if (command == "phase copro-high") return "the high copro standard goes in";
    if (command == "phase low-standard") return "the solid standard goes in, low side";
    if (command == "phase high-standard") return "the solid standard is flipped to high";
    if (command == "phase sample" || StartsWith(command, "level ")) return "the next sample goes in";
    if (StartsWith(command, "acid ")) return "one squirt of 10% HCl into the sample";
    return command;
}

constexpr int kInProgressRow = 3;

// The printer's notice is on the terminal as well: the demo ends without waiting for its OK.
void CloseNotices() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) box->close();
}

bool Shown(const Screen& screen) {
    return screen.loaded && screen.visible;
}

}  // namespace

VirtualBench::VirtualBench(Program& program, DemoSimulator& simulator, Autoplay autoplay,
                           int readingIntervalMs, std::vector<BenchSample> samples, QObject* parent)
    : QObject(parent),
      m_program(program),
      m_simulator(simulator),
      m_autoplay(autoplay),
      // The simulator settles on a new level within about two readings.
      m_pressAfterMs(std::max(kLookMs, readingIntervalMs * 3 / 2)),
      m_hands(std::max(kLookMs, readingIntervalMs * 2), std::move(samples)) {
    m_clock.start();
    m_timer.setInterval(kLookMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
    m_timer.start();
}

void VirtualBench::Look() {
    if (m_program.ended) return;
    const long long now = m_clock.elapsed();
    // Until "Run Samples" the acquisition screen has no controls.
    const bool running = m_program.screens.frmAquire.Find("Command1") != nullptr;
    const std::string step = running ? RunStep(m_program) : std::string();
    if (step != m_step) {
        m_step = step;
        m_stepSince = now;
        m_pressed = false;
    }
    if (running) {
        const BenchView view{step, m_program.shared.LowCoproId, m_program.shared.HighCoproId, now,
                             m_program.station.CurrentRow};
        for (const std::string& command : m_hands.Look(view)) {
            m_simulator.Send(command);
            std::fprintf(stderr, "tavo demo: %s\n", Narrate(command).c_str());
        }
    }
    if (m_inProgress && m_program.station.CurrentRow == kInProgressRow && step == "Save Ra") {
        m_inProgress();
        m_inProgress = nullptr;
    }
    // Never a click while a question waits for its answer.
    if (m_autoplay != Autoplay::kOff && m_program.modalDepth == 0) Play(step, now);
}

// The analyst's two clicks in the calibration window: "Compute", then "Accept F and tau".
bool VirtualBench::Calibrate() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != "frmCalibration" || !top->isVisible()) continue;
        auto* compute = top->findChild<QPushButton*>("compute");
        auto* accept = top->findChild<QPushButton*>("accept");
        if (!compute || !accept) return false;
        std::fprintf(stderr, "tavo demo: the CAL run is saved; Compute, then Accept F and tau\n");
        compute->click();
        if (accept->isEnabled()) accept->click();
        if (auto* result = top->findChild<QPlainTextEdit*>("result"))
            std::fprintf(stderr, "%s\n", result->toPlainText().toStdString().c_str());
        m_calibrated = true;
        m_stepSince = m_clock.elapsed();
        return true;
    }
    return false;
}

void VirtualBench::Play(const std::string& step, long long now) {
    Screens& screens = m_program.screens;
    if (Shown(screens.frmLogin)) {
        Control& initials = LoginInitialsBox(m_program);
        if (Trim(initials.text).empty())
            initials.text = initials.items.empty() ? "TQA" : initials.items.front();
        Click(m_program, screens.frmLogin, screens.frmLogin.At("cmdOK"));
    } else if (step.empty() && Shown(screens.FrmMain)) {
        Click(m_program, screens.FrmMain, screens.FrmMain.At("Command1", kButtonRunSamples));
    } else if (m_stationSaved && m_calibrate && !m_calibrated) {
        if (!Calibrate()) return;
    } else if (m_stationSaved) {
        if (now - m_stepSince < kEndAfterMs) return;  // the next station stays on screen a moment
        std::fprintf(stderr, "tavo demo: the station is saved and the next one is on the screen\n");
        CloseNotices();
        EndProgram(m_program, 0);
        return;
    } else if (Shown(screens.frmAquire) && !m_pressed && now - m_stepSince >= m_pressAfterMs &&
               (step == kStepStart || StartsWith(step, "Load") ||
                (m_autoplay == Autoplay::kKeys && step == kStepAcidify))) {
        m_pressed = true;
        PressAction();
    } else if (step == "What's Next" && Shown(screens.frmWhatsNext) && now - m_stepSince >= kEndAfterMs) {
        // The station ends as the analyst ends it: "&Next Station", then "OK".
        std::fprintf(stderr, "tavo demo: the station is done; Next Station saves it\n");
        if (m_done) m_done();
        m_stationSaved = true;
        Screen& dialog = screens.frmWhatsNext;
        Click(m_program, dialog, dialog.At("Option1", 0));
        Click(m_program, dialog, dialog.At("cmdOK"));
    } else {
        return;
    }
    m_program.host.Refresh();
}

void VirtualBench::PressAction() {
    Screen& screen = m_program.screens.frmAquire;
    if (m_autoplay == Autoplay::kKeys) {
        KeyPress(m_program, screen, "Enter");
        if (!m_program.ended && m_program.modalDepth == 0) KeyPress(m_program, screen, "Space");
    } else {
        Click(m_program, screen, Command1(m_program));
    }
}

}  // namespace tavo
