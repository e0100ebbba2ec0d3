// From the last byte of a reading written to a pseudo-terminal to the changed pixels of the
// average's box on the X server, side by side with the floor: a minimal Qt program that sets a
// label from a socket notifier, under the same harness. Needs the windows on an X server
// (bench/run_pixel_benchmarks.sh starts Xvfb); on any other platform the benchmark is skipped.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ReadingLine.h"

namespace tavo::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The screen's pixels as the X server holds them, through a connection of its own, so reading
// them back never waits for the program's event loop.
class ScreenPixels {
public:
    ScreenPixels() {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection)) return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
        if (screens.rem) m_root = screens.data->root;
    }
    ~ScreenPixels() { xcb_disconnect(m_connection); }
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;

    bool Open() const { return m_root != 0; }
    // The bytes of the rectangle; empty when the server refused (a rectangle off the screen).
    std::string Grab(const QRect& r) {
        const xcb_get_image_cookie_t cookie =
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(r.x()),
                          static_cast<int16_t>(r.y()), static_cast<uint16_t>(r.width()),
                          static_cast<uint16_t>(r.height()), ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection, cookie, nullptr);
        if (!reply) return {};
        const std::string bytes(reinterpret_cast<const char*>(xcb_get_image_data(reply)),
                                static_cast<std::size_t>(xcb_get_image_data_length(reply)));
        std::free(reply);
        return bytes;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// The floor: a label set from a socket notifier on the line, with the value of the last
// complete reading in whichever line-break form it comes; nothing else.
class FloorWindow : public QWidget {
public:
    explicit FloorWindow(const std::string& device) {
        m_descriptor = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        m_label = new QLabel("0.000", this);
        m_label->setMinimumWidth(120);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_label);
        if (m_descriptor < 0) return;
        m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { Read(); });
    }
    ~FloorWindow() override {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    bool Open() const { return m_descriptor >= 0; }
    QLabel* Label() const { return m_label; }

private:
    void Read() {
        char bytes[512];
        ssize_t n = 0;
        while ((n = read(m_descriptor, bytes, sizeof bytes)) > 0)
            m_buffer.append(bytes, static_cast<std::size_t>(n));
        const std::size_t marker = m_buffer.rfind("RAW) =");
        if (marker == std::string::npos || m_buffer.size() < marker + 13) return;
        m_label->setText(QString::fromLatin1(m_buffer.substr(marker + 6, 7)));
        m_buffer.erase(0, marker + 13);
    }

    int m_descriptor = -1;
    QSocketNotifier* m_notifier = nullptr;
    QLabel* m_label = nullptr;
    std::string m_buffer;
};

QRect OnScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void RunEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// One side of the comparison: where it reads and where its pixels are.
struct Side {
    PseudoTerminal* line;
    QRect box;
    std::vector<double> micros;
    int missed = 0;
};

// Writes one reading: all but the last digit of its value, then that digit with whatever line
// break follows it, stamped; then reads the box back until its pixels change (or a second has
// gone). The reading is whole at its last digit, whichever form the line takes.
void MeasureOne(ScreenPixels& pixels, Side& side, const std::string& reading) {
    const std::string before = pixels.Grab(side.box);
    const std::size_t last = reading.find_last_of("0123456789");
    side.line->Write(reading.substr(0, last));
    std::this_thread::sleep_for(
        std::chrono::milliseconds(2));  // the body arrives first, as from an instrument
    side.line->Write(reading.substr(last));
    const Clock::time_point written = Clock::now();
    while (Clock::now() - written < std::chrono::seconds(1)) {
        const std::string now = pixels.Grab(side.box);
        if (!now.empty() && now != before) {
            side.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - written).count());
            return;
        }
    }
    ++side.missed;
}

double Percentile(std::vector<double> values, int percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() * static_cast<std::size_t>(percent) / 100];
}

void BM_PixelLatencyAgainstTheFloor(benchmark::State& state, LineBreak lineBreak) {
    if (QGuiApplication::platformName() != "xcb") {
        state.SkipWithError("needs the windows on an X server: bench/run_pixel_benchmarks.sh");
        return;
    }
    QTemporaryDir home;
    PseudoTerminal tavoLine;
    PseudoTerminal floorLine;
    const std::unique_ptr<GuiSession> session = WindowsReading(state, home, tavoLine);
    if (!session) return;
    QWidget* box = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == "txtReading" && widget->isVisible()) box = widget;
    FloorWindow floor(floorLine.Device());
    if (!box || !floor.Open()) {
        state.SkipWithError("no average box shown, or the floor's line did not open");
        return;
    }
    // The floor sits in the screen's far corner, clear of the acquisition window.
    floor.adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    floor.move(screen.right() - floor.width() - 20, screen.bottom() - floor.height() - 40);
    floor.show();
    constexpr int kWarmUp = 12;  // fills the ring; from then on every reading changes the average
    for (int i = 0; i < kWarmUp; ++i) {
        tavoLine.Write(Reading(i, lineBreak));
        RunEventLoopFor(20);
    }
    RunEventLoopFor(500);
    Side tavo{&tavoLine, OnScreen(box), {}, 0};
    Side bare{&floorLine, OnScreen(floor.Label()), {}, 0};
    constexpr int kMeasured = 200;
    bool noServer = false;
    for (auto _ : state) {
        QEventLoop loop;
        // Readings alternate between the two, so a load that comes and goes weighs on both alike.
        std::thread writer([&] {
            ScreenPixels pixels;
            noServer = !pixels.Open();
            for (int i = 0; !noServer && i < kMeasured; ++i) {
                for (Side* side : {&tavo, &bare}) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
                    MeasureOne(pixels, *side, Reading(kWarmUp + i, lineBreak));
                }
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        writer.join();
    }
    if (noServer || tavo.micros.empty() || bare.micros.empty()) {
        state.SkipWithError("no pixels changed (no X server to read them from?)");
        return;
    }
    const double tavoMedian = Percentile(tavo.micros, 50);
    const double floorMedian = Percentile(bare.micros, 50);
    const double tavoP90 = Percentile(tavo.micros, 90);
    const double floorP90 = Percentile(bare.micros, 90);
    state.counters["median_us"] = tavoMedian;
    state.counters["p90_us"] = tavoP90;
    state.counters["floor_median_us"] = floorMedian;
    state.counters["floor_p90_us"] = floorP90;
    state.counters["median_ratio"] = tavoMedian / floorMedian;
    state.counters["p90_ratio"] = tavoP90 / floorP90;
    state.counters["missed"] = tavo.missed + bare.missed;
}
BENCHMARK_CAPTURE(BM_PixelLatencyAgainstTheFloor, LineBreakLast, LineBreak::Last)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PixelLatencyAgainstTheFloor, LineBreakFirst, LineBreak::First)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace tavo::bench
