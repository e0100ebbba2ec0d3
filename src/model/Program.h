#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "common/FolderLock.h"
#include "common/Host.h"
#include "common/TextFiles.h"
#include "model/Configuration.h"
#include "model/CtdFacts.h"
#include "model/ReaderState.h"
#include "model/RunState.h"
#include "model/Screen.h"
#include "model/StationTable.h"
#include "model/StripChartData.h"
#include "model/WindowRequests.h"

namespace tavo {

// A file's path on this machine as it was resolved for a path text of the program.
struct ResolvedFile {
    std::string path;
    std::filesystem::path file;
};

// When a sample row's Rb and Ra were stored, by the program's clock; none when not known (a row
// loaded from its station file, which keeps no times).
struct ReadTimes {
    std::optional<DateTime> rb;
    std::optional<DateTime> ra;
};

// The station being worked on: its table, records, counters and file names.
struct StationState {
    StationTable table;
    StationRecords records;
    std::array<ReadTimes, kTableRows> readTimes{};  // by table row
    short CurrentRow = 1;
    short SampleCount = 0;
    short VialCounter = 0;
    std::string ProcNumber;  // three digits once the acquisition screen is set up

    std::string BaseFilePath;
    std::string ReadingLog;
    std::string ReadingLogBackup;
    std::string ReportPath;
    std::string ChldbPath;
    std::string BackupResultLog;
    // The reading log and its backup copy on this machine: resolved once for the station's file
    // names, and again after a write that failed.
    ResolvedFile readingLogFile;
    ResolvedFile readingLogBackupFile;

    std::string CastType;                     // from the CTD header
    std::optional<DateTime> FiltrationStamp;  // last bottle mark plus one hour
    // Further casts a save found in this station's table (bottles starting again at 1): the
    // station's own number and file before the first, and the file each cast went to, which a
    // later save of the same table writes again.
    std::string ownProcNumber;
    std::string ownBaseFilePath;
    std::vector<std::string> castFiles;
    CtdFacts ctd;  // this station's CTD files only, read at each load
    // The Flt Date and FltrTime boxes as the load left them: without a mark of this station's
    // marker file they still show the station before's, which is no fact about this one.
    std::string filtrationAtLoad;
    bool saving = false;   // SaveStation is writing the station's files
    bool loading = false;  // LoadStation is replacing the station
};

// Values taken from the configuration at start-up and when the acquisition screen opens.
struct SharedValues {
    std::string DataPath;
    std::string CruiseCode;
    std::string ShipName;
    std::string BackupDir;
    std::string FluorPrefix;
    std::string LowCoproId;
    std::string HighCoproId;
    std::string FiltrationDate;
    std::string FiltrationTime;
    std::string TubeNum;  // the main menu's copy of its last-tube box
    bool VialNumberEdited = false;
    bool ProcNumberEdited = false;
    bool SampleNumberEdited = false;
    bool LoginSucceeded = false;
    bool CruiseChange = false;
    std::string headerTextBeforeEdit;    // a header field's text when the analyst clicked into it
    bool ArchiveUnreadableSaid = false;  // the archive files' "cannot read the database", once a run
};

// One program per program home and per data folder (station/ProgramLocks.h).
struct ProgramLocks {
    FolderLock home;
    FolderLock dataFolder;
    // The lock files that could not be taken and the analyst chose to work on without: not asked again.
    std::vector<std::filesystem::path> goneOnWithout;
};

// Every window of the program as data. A window that is not built yet has no controls.
struct Screens {
    Screens();

    Screen FrmMain;
    Screen frmEditCFG;
    Screen frmLogin;
    Screen frmAquire;
    Screen frmWhatsNext;
    Screen frmChangeStep;
    Screen frmRemarks;
    Screen frmCreateBase;
    Screen frmRecalc;
    Screen frmProgress;  // "Saving, Printing Data... Please Wait" while What's Next saves

    Screen* ByName(std::string_view name);
    void ReleaseDropped();  // the controls of every rebuild since the last event
    // Every screen, in one list that ByName and whoever walks them all share.
    std::vector<Screen*> All();
    std::vector<const Screen*> All() const;
};

class ArchiveCache;  // archive/ArchiveCache.h

// The whole program's state, owned by main and handed to every handler.
struct Program {
    Program(Host& host, TextFiles files) : host(host), files(std::move(files)) {}

    Host& host;
    TextFiles files;
    Configuration configuration;
    SharedValues shared;
    StationState station;
    ReaderState reader;
    RunState run;
    StripChartData chart;  // drawn in the step colour (acquisition/StripChart.h)
    Screens screens;
    WindowRequests windows;
    ProgramLocks locks;
    std::shared_ptr<ArchiveCache> archiveCache;  // the cruise as the last save's archive files saw it

    int modalDepth = 0;              // message boxes open: no pass of the reading loop runs meanwhile
    long long asked = 0;             // message boxes and file dialogs shown so far
    long long questionOpenedMs = 0;  // when the outermost open question opened
    // Called when the last open question closes, with the time it opened: the reading log
    // writes the lines of the log intervals that passed meanwhile (acquisition attaches it).
    void (*questionsClosed)(Program&, long long openedMs) = nullptr;
    int eventDepth = 0;  // events being handled (a handler may deliver another)
    bool ended = false;  // the program has asked to quit
    int exitCode = 0;
};

// A modal question through the host; the reading loop waits while it is open.
Answer Ask(Program& program, const std::string& text, const std::string& title, Buttons buttons, Icon icon);
// A question whose Yes empties or redoes work: Enter answers No.
Answer AskEnterNo(Program& program, const std::string& text, const std::string& title, Buttons buttons,
                  Icon icon);
std::string AskForFile(Program& program, const std::string& filter, const std::string& folder);

void ShowForm(Program& program, Screen& screen);
void HideForm(Program& program, Screen& screen);
// Closes every open file (none stay open) and ends the program.
void EndProgram(Program& program, int exitCode = 0);

}  // namespace tavo
