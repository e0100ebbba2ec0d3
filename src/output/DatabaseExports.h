#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Program.h"
#include "output/RowTexts.h"

namespace tavo {

inline constexpr std::string_view kShortExportHeader =
    "CruzID,OccLine,OccStation,ProcessingNumber,Niskin,SCTube Number,FiltrVolume,ExtractedVolume,"
    "Blank,Rb,Ra,TempCalcChl,Depth,DateFiltration,TimeFiltration,ReadDate,ReadTime,ReadBy,Fluorometer,Copro3-"
    "1,"
    "Copro2-5,PreCalibrF,PreCalibrTau,StationType,FluorCTD,CommFilterer,CommReader";
inline constexpr std::string_view kLongExportHeader =
    "CruzID,OccLine,OccStation,ProcessingNumber,Niskin,SCTube Number,FiltrVolume,ExtractedVolume,"
    "Blank,Rb,Ra,TempAR,TempCalcChl,TempCalcPhae,Depth,DateFiltration,TimeFiltration,ReadDate,ReadTime,"
    "ReadBy,"
    "Fluorometer,Copro3-1,"
    "Copro2-5,PreCalF,PreCalTau,QCFlag,CorrRb,CorrRa,CorrFlag,PostCalF,PostCalTau,AverBlank,AverCalF,"
    "AveCalTau,"
    "ChloroA,Phaeo,AR,HoursToRun,"
    "StaType1,StaType2,StaType3,TAUP,GV,RBB,RAA,CommFilterer,CommReader,FluorCTD";

// The station-level texts of the export lines: the screen's boxes as they stand.
struct ExportStation {
    std::string cruiseCode;  // trimmed
    std::string lineSta;
    std::string procNumber;
    std::string blank;
    std::string filtrationDate;
    std::string filtrationTime;
    std::string readDate;
    std::string readTime;
    std::string initials;
    std::string fluorometer;
    std::string lowCopro;
    std::string highCopro;
    std::string f;
    std::string tau;
    std::string castType;
    std::string aveBlank;
};

// Line.Sta split at its first blank, else at its first "."; without either the whole text is the line.
std::pair<std::string, std::string> LineAndStation(std::string_view lineSta);
// "7:15:30 PM" as 19:15:30, "9:05:00 AM" as 9:05:00; a time without AM or PM stays as it is.
std::string TwentyFourHourTime(std::string_view longTime);

// The cruise export's 27 columns and the station export's 48 for one row. Without a row the long
// line is the backup station line: station-level columns only.
std::string ShortExportLine(const ExportStation& station, const RowTexts& row);
std::string LongExportLine(const ExportStation& station, const RowTexts* row);

// One save's export files, taken at its first row: where the lines go, the read date and time taken
// then, and the lines gathered until the files are closed.
struct ExportFiles {
    bool prepared = false;   // names and read time taken
    bool open = false;       // the files were opened (and created with their headers)
    std::string cruisePath;  // ChldbPath, or its fallback when that is held by another program
    std::string fallbackPath;
    std::string stationPath;
    std::string readDate;
    std::string readTime;  // 24-hour
    std::vector<std::string> cruiseLines;
    std::vector<std::string> stationLines;
};

// Each returns false on a file error the save must report (the cruise export held by another
// program is not one: its lines go to the fallback file).
//
// In the order of a save: OpenExportFiles at row 1, WriteExportLines for every row, CloseExportFiles
// after the last. A save that prepares all its lines before it writes anything calls
// PrepareExportFiles at row 1 instead (names and read time, no file touched); CloseExportFiles then
// opens the files itself before it appends the rows.
void PrepareExportFiles(Program& program, ExportFiles& exports);
bool OpenExportFiles(Program& program, ExportFiles& exports);
// Completes the blank and copro boxes from their averages where they read "0" (or the blank is
// empty), then adds the row's short and long lines. Prepares the files first when nothing did.
bool WriteExportLines(Program& program, ExportFiles& exports, const RowTexts& row);
bool CloseExportFiles(Program& program, ExportFiles& exports);
// The one station line in the backup folder's station export, when database output is off.
bool WriteBackupStationLine(Program& program);

}  // namespace tavo
