// The floor of the start and memory benchmarks: a bare Qt Widgets program that shows one empty
// QMainWindow and nothing else; with --label, a label with that text in it (the fonts' share).
//   tavo_bare_window [--size WIDTHxHEIGHT] [--label TEXT] [--seconds N]
// With --seconds it ends after N seconds and prints its peak and present resident memory.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProcessMemory.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int width = 640;
    int height = 480;
    int seconds = 0;
    const char* label = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--label") == 0)
            label = argv[++i];
    }
    QMainWindow window;
    if (label) window.setCentralWidget(new QLabel(QString::fromUtf8(label)));
    window.resize(width, height);
    window.show();
    if (seconds > 0) {
        QTimer::singleShot(seconds * 1000, &app, [] {
            std::printf("VmHWM %ld\nVmRSS %ld\n", tavo::bench::StatusKb("self", "VmHWM"),
                        tavo::bench::StatusKb("self", "VmRSS"));
            std::fflush(stdout);
            QApplication::exit(0);
        });
    }
    return QApplication::exec();
}
