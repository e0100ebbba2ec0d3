#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/Program.h"
#include "model/AquireScreen.h"
#include "model/StationTable.h"

namespace tavo::testing {

// Station 005 of cruise 0707SL on the acquisition screen with its report header filled, data in
// X:\chl\ (the mapper's drive x).
inline void FillReportStation(Program& program) {
    BuildAquireScreen(program.screens.frmAquire);
    program.shared.DataPath = "X:\\chl\\";
    program.shared.CruiseCode = "0707SL";
    program.shared.ShipName = "Sea Lark";
    program.shared.LowCoproId = "3-1";
    program.shared.HighCoproId = "2-5";
    program.station.ProcNumber = "005";
    program.station.ReportPath = "X:\\chl\\chl005.prn";
    const std::vector<std::string> info = {"005",   "93.3 70.0", "KALDER", "0.00987", "2.011",
                                           "138",   "1",         "21",     "8",       "7/10/2007",
                                           "15:05", "0.0450",    "1.530",  "5.030"};
    for (int i = 0; i < 14; ++i) StaInfo(program, i).text = info[static_cast<std::size_t>(i)];
    InitialsBox(program).text = "TQA";
    BlankBox(program, 0).text = "0.0412";
    BlankBox(program, 6).text = "1.5210";
    BlankBox(program, 8).text = "5.0110";
}

// A measured sample row: tube 20 + n at n * step metres, flagged every fifth.
inline void FillSampleRow(StationTable& table, int n, double step = 10) {
    const double chla = 0.1 + 0.02 * n;
    const std::vector<std::string> cells = {std::to_string(20 + n),
                                            std::to_string(n),
                                            std::to_string(static_cast<int>(n * step)),
                                            "0.9000",
                                            "0.5000",
                                            QString::number(chla, 'f', 3).toStdString(),
                                            QString::number(chla / 3, 'f', 3).toStdString(),
                                            "1.80",
                                            n % 5 == 0 ? "*" : "",
                                            "138",
                                            "8"};
    for (std::size_t c = 0; c < cells.size(); ++c) table.SetCell(n, static_cast<int>(c), cells[c]);
}

// Runs a tool of the test machine; fails the test when it is missing or fails.
inline bool RunTool(const QString& name, const QStringList& arguments, QByteArray* output = nullptr,
                    int timeoutMs = 60000) {
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty()) {
        ADD_FAILURE() << name.toStdString() << " is not installed (scripts/install-deps.sh installs it)";
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(tool, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << name.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output) *output = process.readAllStandardOutput();
    return true;
}

// Renders a page in headless Chromium, in a new empty profile, into a PNG of the window's size.
inline bool ScreenshotInChromium(const QString& page, const QString& picture, const QString& windowSize) {
    QTemporaryDir profile;
    QFile::remove(picture);
    QStringList arguments = {"--headless",
                             "--disable-gpu",
                             "--disable-quic",
                             "--no-first-run",
                             "--disable-background-networking",
                             "--disable-component-update",
                             "--disable-sync",
                             "--hide-scrollbars",
                             "--user-data-dir=" + profile.path(),
                             "--window-size=" + windowSize,
                             "--screenshot=" + picture};
    if (geteuid() == 0) arguments.prepend("--no-sandbox");  // the sandbox refuses to run as root
    arguments.append(QUrl::fromLocalFile(page).toString());
    return RunTool("chromium", arguments, nullptr, 120000);
}

// Where a test keeps its pictures: TAVO_SCREENSHOT_DIR, else test-output/ in the working folder.
inline QString PictureFolder() {
    QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) folder = QDir::current().absoluteFilePath("test-output");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace tavo::testing
