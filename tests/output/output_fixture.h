#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Program.h"
#include "output/RowTexts.h"
#include "model/AquireScreen.h"
#include "support/FakeHost.h"

namespace tavo::test {

// A fake host that keeps the printer's font and file as well as its lines.
class PrinterHost : public FakeHost {
public:
    std::string font;
    int fontSize = 0;
    std::string printFile;

    void PrinterFont(const std::string& name, int size) override {
        font = name;
        fontSize = size;
    }
    void PrinterFile(const std::string& path) override { printFile = path; }
};

// Station 005 of cruise 0707SL on the acquisition screen, its header filled as after a run:
// data on drive X:\chl\, backups in X:\backup\.
class OutputFixture : public ::testing::Test {
protected:
    OutputFixture() {
        BuildAquireScreen(program.screens.frmAquire);
        Fill();
        home.Write("drives/x/chl/.keep", "");
        home.Write("drives/x/backup/.keep", "");
    }

    // The station's settings and header boxes as the tests start from them.
    void Fill() {
        SharedValues& shared = program.shared;
        shared.DataPath = "X:\\chl\\";
        shared.BackupDir = "X:\\backup\\";
        shared.CruiseCode = "0707SL";
        shared.ShipName = "Sea Lark";
        shared.LowCoproId = "3-1";
        shared.HighCoproId = "2-5";
        StationState& station = program.station;
        station.ProcNumber = "005";
        station.ReportPath = "X:\\chl\\chl005.prn";
        station.ChldbPath = "X:\\chl\\0707SLChldb.csv";
        station.CastType = "ROS";
        station.FiltrationStamp = DateTime{2007, 7, 10, 15, 5, 33};
        const std::vector<std::string> info = {"005",   "93.3 70.0", "KALDER", "0.00987", "2.011",
                                               "138",   "1",         "21",     "8",       "7/10/2007",
                                               "15:05", "0.0450",    "1.530",  "5.030"};
        for (int i = 0; i < 14; ++i) StaInfo(program, i).text = info[static_cast<std::size_t>(i)];
        InitialsBox(program).text = "TQA";
        const std::vector<std::string> blanks = {"0.0412", "0.0431", "",       "",       "",
                                                 "",       "1.5210", "1.5340", "5.0110", "5.0220"};
        for (int i = 0; i < 10; ++i) BlankBox(program, i).text = blanks[static_cast<std::size_t>(i)];
        host.now = DateTime{2007, 7, 10, 19, 15, 30};
    }

    // A measured row: V#, S#, Dpt, Rb, Ra, Chla, Phaeo, AcidR, QC, FilV, ExV, FlV, FiltCom, ReadCom.
    static RowTexts Row(std::vector<std::string> cells) {
        RowTexts row;
        for (std::size_t i = 0; i < cells.size() && i < row.size(); ++i) row[i] = cells[i];
        return row;
    }

    TempHome home;
    PrinterHost host;
    Program program{host, home.Files()};
};

}  // namespace tavo::test
