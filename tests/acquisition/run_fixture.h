#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/ReadingLoop.h"
#include "app/AquireEvents.h"
#include "app/Windows.h"
#include "common/Formats.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "model/Configuration.h"
#include "model/Program.h"
#include "station/StationTableOperations.h"
#include "support/FakeHost.h"

namespace tavo::test {

// A fake host whose port can refuse to open and which keeps the pauses asked for.
class ReaderHost : public FakeHost {
public:
    bool portFails = false;
    std::vector<std::string> openedPorts;  // the devices
    std::vector<std::string> openedSettings;
    std::vector<int> pauses;

    bool OpenSerial(const std::string& port, const std::string& settings, std::string& error) override {
        openedPorts.push_back(port);
        openedSettings.push_back(settings);
        if (portFails) {
            error = "no such device";
            portOpen = false;
            return false;
        }
        return portOpen = true;
    }
    void Pause(int ms) override { pauses.push_back(ms); }
};

// A loaded three-sample station 007 on the acquisition screen, configured by the template
// (N 10, minimum 10 reads, copros 3-1 and 2-5), files on drive X:.
class RunFixture : public ::testing::Test {
protected:
    RunFixture() {
        program.configuration.lines = ConfigurationTemplate();
        AttachWindows(program);
        BuildAquireScreen(program.screens.frmAquire);
        InstallAquireHandlers(program.screens.frmAquire);
        SetUpGrid(program);
        SharedValues& shared = program.shared;
        shared.LowCoproId = "3-1";
        shared.HighCoproId = "2-5";
        shared.DataPath = "X:\\chl\\";
        shared.CruiseCode = "0707SL";
        shared.FluorPrefix = "KALD";
        StationState& station = program.station;
        station.ProcNumber = "007";
        station.SampleCount = 3;
        station.ReadingLog = "X:\\chl\\chl007.csv";
        station.ReadingLogBackup = "X:\\backup\\chl007.tmp";
        station.BackupResultLog = "X:\\backup\\chl007.prn";
        const char* bottles[] = {"07", "08", "09"};
        for (int row = 1; row <= 3; ++row) {
            const std::vector<std::string> fields = {"2", bottles[row - 1], "10", "138", "8"};
            for (int f = 0; f < 5; ++f)
                station.records.SetField(row + 4, f, fields[static_cast<std::size_t>(f)]);
            station.table.SetCell(row, kColVial, std::to_string(20 + row));
            station.table.SetCell(row, kColSample, bottles[row - 1]);
            station.table.SetCell(row, kColDepth, "10");
            station.table.SetCell(row, kColFilV, "138");
            station.table.SetCell(row, kColExV, "8");
        }
        std::filesystem::create_directories(home.path / "drives/x/chl");
        std::filesystem::create_directories(home.path / "drives/x/backup");
        StaInfo(program, 1).text = "93.3 26.7";
        StaInfo(program, 3).text = "0.5";
        StaInfo(program, 4).text = "3";
    }

    // Serial text as the fluorometer sends one reading.
    static std::string ReadingText(double value) { return "S1 RAW)= " + Format(value, "#0.0000") + "\r\n"; }
    // Readings arriving one per pass.
    void Read(double value, int times = 1) {
        for (int i = 0; i < times; ++i) {
            host.incoming += ReadingText(value);
            RunPass(program);
        }
    }
    void SetConfig(int line, std::string_view value) {
        SetConfigValue(program.configuration, line, value, 35, "R");
    }
    std::string& Step() { return RunStep(program); }
    Control& Box(std::string_view name, int index = -1) { return program.screens.frmAquire.At(name, index); }
    std::string Cell(int row, int column) const { return program.station.table.Cell(row, column); }
    std::string FileText(std::string_view relative) const { return home.Read(std::string(relative)); }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& m : host.messages) titles.push_back(m.title);
        return titles;
    }

    TempHome home;
    ReaderHost host;
    Program program{host, home.Files()};
};

}  // namespace tavo::test
