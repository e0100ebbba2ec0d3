#include "app/AcquisitionScreen.h"

#include <algorithm>
#include <limits>

#include "acquisition/FluorometerReader.h"
#include "acquisition/StripChart.h"
#include "app/AquireEvents.h"
#include "app/Login.h"
#include "app/WhatsNextDialog.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/Configuration.h"
#include "station/StationFiles.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr int kValueWidth = 30;

std::string Setting(const Program& program, int line) {
    return ConfigValue(program.configuration, line, kValueWidth);
}

// The reader's counts of the configuration are 16-bit whole numbers.
int ShortSetting(const Program& program, int line) {
    return static_cast<int>(std::clamp<long>(WholeNumberOf(Setting(program, line)), -32768, 32767));
}

// The log period in milliseconds: a minute (60000) is as valid as a second.
int IntervalSetting(const Program& program, int line) {
    constexpr long kLowest = std::numeric_limits<int>::min();
    constexpr long kHighest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp<long>(WholeNumberOf(Setting(program, line)), kLowest, kHighest));
}

// The raw reading log is the run's record: the analyst must know when it will not be kept.
void TellLogTimerOff(Program& program) {
    if (program.run.logIntervalMs > 0) return;
    Ask(program,
        "Log interval (configuration line 11) is \"" + Setting(program, 11) +
            "\"; the reading log gets no timed lines until it is a number of milliseconds above 0.",
        "Log interval", Buttons::OK, Icon::Warning);
}

void ResetRunState(Program& program) {
    program.shared.ProcNumberEdited = false;
    RunState& run = program.run;
    run.RunBlank.clear();
    run.EndBlankValue.clear();
    run.LabOrCalRun = false;
    run.RunMode = "BLANK";
    program.station.CurrentRow = 1;
    run.ChartColour = kMagenta;
}

void FillHeaderFields(Program& program) {
    const std::array<int, 9> lines = {21, 22, 6, 7, 8, 18, 20, -1, 19};
    for (int i = 0; i < 9; ++i)
        if (lines[static_cast<std::size_t>(i)] >= 0)
            StaInfo(program, i).text = Setting(program, lines[static_cast<std::size_t>(i)]);
    StaInfo(program, 7).text = std::to_string(program.station.VialCounter + 1);
    StaInfo(program, 9).text = program.shared.FiltrationDate;
    StaInfo(program, 10).text = program.shared.FiltrationTime;
}

void LabelCoproBoxes(Program& program) {
    const std::string& low = program.shared.LowCoproId;
    const std::string& high = program.shared.HighCoproId;
    BlankBox(program, 6).label = "Copro " + low;
    BlankBox(program, 7).label = "Copro " + low + " End";
    BlankBox(program, 8).label = "Copro " + high;
    BlankBox(program, 9).label = "Copro " + high + " End";
    StaInfo(program, 12).label = "Ave" + low;
    StaInfo(program, 13).label = "Ave" + high;
}

void FillInitialsLists(Program& program) {
    std::vector<std::string> initials = SplitWords(Setting(program, 2));
    if (initials.size() > static_cast<std::size_t>(kMaxInitials)) initials.resize(kMaxInitials);
    InitialsBox(program).items = initials;
    LoginInitialsBox(program).items = initials;
}

void SizeReadingRing(Program& program) {
    ReaderState& reader = program.reader;
    // The count of the configuration brought into the lengths the reader can average.
    const int slots = RingLength(reader);
    reader.ReadingRing.assign(static_cast<std::size_t>(slots), 0.0f);
    reader.ringReadings = 0;
    if (reader.RingIndex >= slots) reader.RingIndex = 0;
}

}  // namespace

void CheckBackupFolder(Program& program) {
    const std::string& folder = program.shared.BackupDir;
    // Without a configured folder "\" would name the root of the disk: nothing to keep there.
    if (folder == "\\" || program.files.FolderHasFileNamed(folder, kReadmeName)) return;
    program.files.CreateFolders(folder);
    program.files.WriteLines(folder + std::string(kReadmeName),
                             {std::string(kReadmeLine)});  // failures ignored
}

// The steps run in their fixed order. The strip chart lives as long as the program and keeps the
// surface its window gave it, so the first step empties it instead of making a new one; the run
// remarks and What's Next dialogs are built when opened.
void SetUpAcquisitionScreen(Program& program) {
    ChartOf(program).Reset();
    ResetRunState(program);
    StationState& station = program.station;
    station.VialCounter =
        static_cast<short>(std::clamp<long>(WholeNumberOf(program.shared.TubeNum), -32768, 32767));
    program.run.RaAboveRbAllowed = false;
    program.screens.frmAquire.At("fraFluorometer").text = "Fluorometer " + Setting(program, 6);
    FillHeaderFields(program);
    program.reader.ReadsToAverage = ShortSetting(program, 13);
    program.reader.MinimumReads = ShortSetting(program, 12);
    // One is added before rounding, so a last number "13.5" is followed by 14.
    station.ProcNumber = PadText(std::to_string(RoundHalfEven(NumberOf(StaInfo(program, 0).text) + 1)), 3, "L", "0");
    StaInfo(program, 0).text = station.ProcNumber;  // "007", the one form of the number
    program.shared.CruiseCode = Setting(program, 0);
    program.shared.ShipName = Setting(program, 1);
    program.shared.LowCoproId = Setting(program, 29);
    program.shared.HighCoproId = Setting(program, 31);
    LabelCoproBoxes(program);
    program.run.logIntervalMs = IntervalSetting(program, 11);
    TellLogTimerOff(program);
    program.shared.BackupDir = WithBackslash(Setting(program, 5));
    CheckBackupFolder(program);
    FillInitialsLists(program);
    SizeReadingRing(program);
    SetUpGrid(program);
    ShowLogin(program);
}

void OpenAcquisitionScreen(Program& program, bool keepMenu) {
    Screen& screen = program.screens.frmAquire;
    if (!keepMenu && program.screens.FrmMain.visible) HideForm(program, program.screens.FrmMain);
    if (!screen.loaded || screen.controls.empty()) {
        BuildAquireScreen(screen);
        InstallAquireHandlers(screen);
    }
    LoadWhatsNext(program);  // loaded with the screen, so its check boxes keep the analyst's setting
    SetUpAcquisitionScreen(program);
}

}  // namespace tavo
