// The program as a separate process on an X server, beside a bare Qt Widgets program started the
// same way: the time from exec to the painted main menu, and the peak resident memory while
// reading an instrument. Needs the windows on an X server (bench/run_pixel_benchmarks.sh starts
// Xvfb); on any other platform the benchmarks are skipped.

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "MeasuredSeconds.h"
#include "support/FluoroSimProcess.h"
#include "support/ProgramAtStation.h"
#include "support/QuietHost.h"
#include "support/Spawn.h"

namespace tavo::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// A program started with the caller's environment on the X server (without TAVO_ variables),
// what it prints going to output. Asked to end with SIGTERM when this goes, killed if it stays.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& output) {
        std::vector<std::string> env = testing::EnvironmentWithout({"QT_QPA_PLATFORM=", "TAVO_"});
        env.push_back("QT_QPA_PLATFORM=xcb");
        m_pid = testing::SpawnWithOutput(args, std::move(env), output, false);
    }
    ~Child() { End(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return m_pid; }
    // Waits up to ms for the program to end by itself; true when it did.
    bool Wait(int ms) {
        if (m_pid <= 0) return true;
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void End() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        if (Wait(5000)) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The X server as seen through a connection of the benchmark's own: the shown windows of a
// process and the pixels on the screen.
class XServer {
public:
    XServer() {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection)) return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
        if (!screens.rem) return;
        m_root = screens.data->root;
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        if (atom) m_pidAtom = atom->atom;
        std::free(atom);
    }
    ~XServer() { xcb_disconnect(m_connection); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Open() const { return m_root != 0 && m_pidAtom != 0; }

    // The largest window of pid shown on the screen (Xvfb has no window manager: the programs'
    // windows are the root's children).
    std::optional<Rect> ShownWindowOf(pid_t pid) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        if (!tree) return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        std::optional<Rect> largest;
        for (int i = 0; i < count; ++i) {
            if (!IsShown(children[i]) || PidOf(children[i]) != pid) continue;
            xcb_get_geometry_reply_t* g =
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]), nullptr);
            if (!g) continue;
            const Rect r{g->x, g->y, g->width, g->height};
            std::free(g);
            if (!largest || r.width * r.height > largest->width * largest->height) largest = r;
        }
        std::free(tree);
        return largest;
    }

    // A hash of the rectangle's pixels on the screen; 0 when the server refused.
    std::size_t PixelsOf(const Rect& r) {
        const xcb_get_image_cookie_t cookie = xcb_get_image(
            m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(r.x),
            static_cast<int16_t>(r.y), static_cast<uint16_t>(r.width), static_cast<uint16_t>(r.height), ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection, cookie, nullptr);
        if (!reply) return 0;
        const std::size_t hash = std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(xcb_get_image_data(reply)),
                             static_cast<std::size_t>(xcb_get_image_data_length(reply))));
        std::free(reply);
        return hash;
    }

private:
    bool IsShown(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return shown;
    }
    pid_t PidOf(xcb_window_t window) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        pid_t pid = -1;
        if (p && xcb_get_property_value_length(p) == 4)
            pid = *static_cast<const pid_t*>(xcb_get_property_value(p));
        std::free(p);
        return pid;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = 0;
};

double Percentile(std::vector<double> values, int percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() * static_cast<std::size_t>(percent) / 100];
}

// One start: the time the window was first shown, and the time its pixels first were as they stay.
struct Start {
    double shownMs = -1;
    double paintedMs = -1;
    Rect window;
};

constexpr double kSettleMs = 1500;  // after the window is shown, what it shows by then is its picture
constexpr double kPictureMs = 600;  // the last part of that, over a cursor blink (500 ms each way)

// Starts the program and polls the X server until its window has been shown kSettleMs. The
// painted picture is what the window showed in its last kPictureMs (a blinking text cursor gives
// two pictures); the start is painted at the first poll that saw one of them.
Start MeasureStart(XServer& x, const std::vector<std::string>& args, const fs::path& output) {
    struct Frame {
        double ms;
        Rect window;
        std::size_t pixels;
    };
    std::vector<Frame> frames;
    Start start;
    const Clock::time_point exec = Clock::now();
    Child child(args, output);
    if (child.Pid() <= 0) return start;
    while (MsSince(exec) < 20000) {
        const std::optional<Rect> window = x.ShownWindowOf(child.Pid());
        const double ms = MsSince(exec);
        if (window) {
            if (start.shownMs < 0) start.shownMs = ms;
            frames.push_back({ms, *window, x.PixelsOf(*window)});
            if (ms - start.shownMs > kSettleMs) break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    child.End();
    if (frames.empty()) return start;
    const double end = frames.back().ms;
    std::vector<const Frame*> picture;
    for (const Frame& f : frames)
        if (f.ms >= end - kPictureMs) picture.push_back(&f);
    for (const Frame& f : frames) {
        const bool final = std::any_of(picture.begin(), picture.end(), [&](const Frame* p) {
            return p->window == f.window && p->pixels == f.pixels;
        });
        if (final) {
            start.paintedMs = f.ms;
            start.window = f.window;
            break;
        }
    }
    return start;
}

bool OnAnXServer(benchmark::State& state) {
    if (QGuiApplication::platformName() == "xcb") return true;
    state.SkipWithError("needs an X server: bench/run_pixel_benchmarks.sh");
    return false;
}

// tavo.cfg and a station in a new program home, as the other benchmarks' windows have them.
void WriteProgramHome(const fs::path& home, const std::string& serialDevice) {
    fs::create_directories(home);
    testing::QuietHost host(testing::HomeMapper(home), serialDevice);
    Program program(host, TextFiles(testing::HomeMapper(home)));
    testing::WriteHome(program, {home, serialDevice, 10, 1});
}

void BM_StartToPaintedMainMenu(benchmark::State& state) {
    if (!OnAnXServer(state)) return;
    XServer x;
    if (!x.Open()) {
        state.SkipWithError("no connection of its own to the X server");
        return;
    }
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    const fs::path home = root / "home";
    WriteProgramHome(home, "");
    const fs::path output = root / "output.txt";
    // TAVO_BENCH_PROGRAM starts another build of tavo instead, to compare two.
    const char* program = std::getenv("TAVO_BENCH_PROGRAM");
    const std::vector<std::string> tavo = {program && *program ? program : TAVO_PROGRAM_PATH, "--home",
                                           home.string()};
    // Once each first: the disk cache and the font cache hold what the starts read.
    const Start first = MeasureStart(x, tavo, output);
    if (first.paintedMs < 0) {
        state.SkipWithError("tavo showed no window");
        return;
    }
    // The bare window as large as the main menu, so both fill as many pixels.
    const std::vector<std::string> bare = {
        TAVO_BARE_WINDOW_PATH, "--size",
        std::to_string(first.window.width) + "x" + std::to_string(first.window.height)};
    // Beside it the same window with one line of text: how much of the start the fonts take.
    std::vector<std::string> labelled = bare;
    labelled.insert(labelled.end(), {"--label", "Run Fluorometer Data Aquistion Module"});
    const std::vector<std::string>& label = labelled;
    MeasureStart(x, bare, output);
    MeasureStart(x, label, output);
    constexpr int kStarts = 15;
    std::vector<double> tavoMs, bareMs, labelMs, tavoShownMs, bareShownMs;
    int missed = 0;
    for (auto _ : state) {
        // Alternating, so a load that comes and goes weighs on all alike.
        for (int i = 0; i < kStarts; ++i) {
            for (const auto* args : {&tavo, &bare, &label}) {
                const Start s = MeasureStart(x, *args, output);
                if (s.paintedMs < 0) {
                    ++missed;
                    continue;
                }
                (args == &tavo ? tavoMs : args == &bare ? bareMs : labelMs).push_back(s.paintedMs);
                if (args == &tavo) tavoShownMs.push_back(s.shownMs);
                if (args == &bare) bareShownMs.push_back(s.shownMs);
            }
        }
    }
    if (tavoMs.empty() || bareMs.empty() || labelMs.empty()) {
        state.SkipWithError("no start was painted");
        return;
    }
    state.counters["median_ms"] = Percentile(tavoMs, 50);
    state.counters["p90_ms"] = Percentile(tavoMs, 90);
    state.counters["bare_median_ms"] = Percentile(bareMs, 50);
    state.counters["bare_p90_ms"] = Percentile(bareMs, 90);
    state.counters["median_ratio"] = Percentile(tavoMs, 50) / Percentile(bareMs, 50);
    state.counters["p90_ratio"] = Percentile(tavoMs, 90) / Percentile(bareMs, 90);
    state.counters["label_median_ms"] = Percentile(labelMs, 50);
    state.counters["label_p90_ms"] = Percentile(labelMs, 90);
    state.counters["shown_median_ms"] = Percentile(tavoShownMs, 50);
    state.counters["bare_shown_median_ms"] = Percentile(bareShownMs, 50);
    state.counters["missed"] = missed;
    state.SetLabel(std::to_string(first.window.width) + "x" + std::to_string(first.window.height));
}
BENCHMARK(BM_StartToPaintedMainMenu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// What a program printed at its end: "NAME VALUE" lines.
std::multimap<std::string, std::string> Report(const fs::path& output) {
    std::multimap<std::string, std::string> fields;
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        const auto blank = line.find(' ');
        if (blank != std::string::npos) fields.emplace(line.substr(0, blank), line.substr(blank + 1));
    }
    return fields;
}

long Kb(const std::multimap<std::string, std::string>& report, const std::string& name) {
    const auto it = report.find(name);
    return it == report.end() ? -1 : std::atol(it->second.c_str());
}

void BM_PeakMemoryWhileReading(benchmark::State& state) {
    if (!OnAnXServer(state)) return;
    testing::FluoroSimProcess sim;
    std::string error;
    if (!sim.Start(TAVO_FLUOROSIM_PATH, {"--interval", "1000"}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    const fs::path output = root / "output.txt";
    const int seconds = MeasuredSeconds(20);
    constexpr int kRuns = 3;
    std::vector<double> tavoKb, bareKb;
    std::string step;
    std::string size = "640x480";
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const fs::path home = root / ("home" + std::to_string(i));
            WriteProgramHome(home, sim.Device());
            {
                Child probe({TAVO_READING_PROBE_PATH, home.string(), sim.Device(), std::to_string(seconds)},
                            output);
                probe.Wait((seconds + 30) * 1000);
            }
            const auto report = Report(output);
            if (Kb(report, "VmHWM") <= 0) {
                state.SkipWithError("the reading probe reported no memory");
                return;
            }
            tavoKb.push_back(static_cast<double>(Kb(report, "VmHWM")));
            step = report.count("step") ? report.find("step")->second : "";
            // The bare window as large as the program's largest, so both back as many pixels.
            long largest = 0;
            for (auto [it, end] = report.equal_range("window"); it != end; ++it) {
                int w = 0, h = 0;
                if (std::sscanf(it->second.c_str(), "%dx%d", &w, &h) == 2 && long(w) * h > largest) {
                    largest = long(w) * h;
                    size = it->second;
                }
            }
            {
                Child bare({TAVO_BARE_WINDOW_PATH, "--size", size, "--seconds", "3"}, output);
                bare.Wait(30000);
            }
            const long bareHwm = Kb(Report(output), "VmHWM");
            if (bareHwm <= 0) {
                state.SkipWithError("the bare window reported no memory");
                return;
            }
            bareKb.push_back(static_cast<double>(bareHwm));
        }
    }
    const double tavoMb = Percentile(tavoKb, 50) / 1024.0;
    const double bareMb = Percentile(bareKb, 50) / 1024.0;
    state.counters["peak_rss_mb"] = tavoMb;
    state.counters["bare_peak_rss_mb"] = bareMb;
    state.counters["difference_mb"] = tavoMb - bareMb;
    state.SetLabel("step " + step + ", bare window " + size);
}
BENCHMARK(BM_PeakMemoryWhileReading)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tavo::bench
