#include "app/RecalcDialog.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "output/PigmentCalculation.h"
#include "output/StationFile.h"
#include "station/LoadStation.h"
#include "station/StationFiles.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr int kVialNumberBox = 7;
constexpr std::string_view kBlankToolTip = "Enter beginning blank to use or TAvo will use tavo.cfg value";
constexpr std::string_view kExtractionVolumeToolTip =
    "Extraction volume (mL) that Recalculate Data gives every sample; shows the station's own, empty when "
    "its samples differ (each then keeps its own)";

void OnClick(Program& program, Control& control) {
    if (control.name != "Command1") return;
    const int index = control.index;  // a reload opens this dialog afresh under the handler
    if (index == kRecalcData) RecalculateDataClicked(program);
    if (index == kReloadBase) ReloadBaseFileClicked(program);
    if (index == kRecalcCancel) CancelRecalcDialog(program);
}

Control& BoxText(Program& program, int box) {
    return program.screens.frmRecalc.At("Text1", box);
}

bool StartsWithNumber(std::string_view text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// A box the analyst filled in must hold a number; says which one when it does not.
bool HoldsNumber(Program& program, int box, std::string_view what) {
    const std::string text = Trim(BoxText(program, box).text);
    if (text.empty() || StartsWithNumber(text)) return true;
    Ask(program,
        "\"" + text + "\" is not a " + std::string(what) + ".  Enter a number or leave the box empty.",
        std::string(kRecalcCaption), Buttons::OK, Icon::Warning);
    return false;
}

// The extraction volume the loaded samples share; empty when they differ.
std::string StationExtractionVolume(Program& program) {
    const StationState& station = program.station;
    const int rows = std::min<int>(station.SampleCount, kMaxSamples);
    if (rows < 1) return {};
    const std::string first = Trim(station.table.Cell(1, kColExV));
    for (int row = 2; row <= rows; ++row)
        if (Trim(station.table.Cell(row, kColExV)) != first) return {};
    return first;
}

// The volume goes into every row and from there into the station file.
bool FitsExtractionVolume(Program& program) {
    const std::string misfit = StationFileMisfit(kColExV, BoxText(program, kRecalcExtraction).text);
    if (misfit.empty()) return true;
    Ask(program, misfit, std::string(kRecalcCaption), Buttons::OK, Icon::Warning);
    return false;
}

// The vials on the bench are the ones the run load numbered: a reload keeps their numbers and
// leaves the counter where that load left it.
struct RunLoadVials {
    std::vector<std::string> numbers;  // V# of rows 1..SampleCount
    short counter = 0;
};

RunLoadVials VialsOfRunLoad(Program& program) {
    StationState& station = program.station;
    RunLoadVials vials{{}, station.VialCounter};
    for (int row = 1; row <= std::min<int>(station.SampleCount, kMaxSamples); ++row)
        vials.numbers.push_back(station.table.Cell(row, kColVial));
    // The fresh load numbers on from the counter: from the first vial of the run load.
    if (!vials.numbers.empty() && !vials.numbers.front().empty())
        station.VialCounter = static_cast<short>(std::max(0L, WholeNumberOf(vials.numbers.front()) - 1));
    return vials;
}

void KeepRunLoadVials(Program& program, const RunLoadVials& vials) {
    StationState& station = program.station;
    const int rows = std::min<int>(station.SampleCount, kMaxSamples);
    for (int row = 1; row <= rows && row <= static_cast<int>(vials.numbers.size()); ++row)
        WriteCell(program, row, kColVial, vials.numbers[static_cast<std::size_t>(row - 1)]);
    if (rows <= static_cast<int>(vials.numbers.size())) station.VialCounter = vials.counter;
}

}  // namespace

void BuildRecalcScreen(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kRecalcCaption);
    screen.Add(ControlKind::Label, "lblText", -1, std::string(kRecalcText));
    const std::array<std::array<const char*, 2>, 5> boxes = {{{"Starting Vial #:", ""},
                                                              {"Beg Blank:", ""},
                                                              {"End Blank:", ""},
                                                              {"Extraction Vol: ", "8"},
                                                              {"Filtration Vol: ", "138"}}};
    for (int i = 0; i < 5; ++i) {
        Control& box = screen.Add(ControlKind::TextBox, "Text1", i, boxes[static_cast<std::size_t>(i)][1]);
        box.label = boxes[static_cast<std::size_t>(i)][0];
        if (i > 0) box.labelToolTip = std::string(kBlankToolTip);
    }
    screen.At("Text1", kRecalcExtraction).toolTip = std::string(kExtractionVolumeToolTip);
    const std::array<std::array<const char*, 2>, 3> buttons = {{
        {"Recalculate Data",
         "Recalculates chl-a and phaeos based on data loaded from previous run; enter blank and vial values "
         "not saved in "
         "base file"},
        {"Reload Base File", "Loads empty base file for fresh run, data will append"},
        {"Cancel", ""},
    }};
    for (int i = 0; i < 3; ++i) {
        screen.Add(ControlKind::Button, "Command1", i, buttons[static_cast<std::size_t>(i)][0]).toolTip =
            buttons[static_cast<std::size_t>(i)][1];
    }
    screen.focus = "Text1(0)";
    screen.cancelButton = "Command1(2)";
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.loaded = true;
}

void OpenRecalcDialog(Program& program) {
    Screen& dialog = program.screens.frmRecalc;
    BuildRecalcScreen(dialog);
    BoxText(program, kRecalcExtraction).text = StationExtractionVolume(program);
    ShowForm(program, dialog);
    program.host.RaiseWindow(dialog.name);
}

void RecalculateDataClicked(Program& program) {
    if (!HoldsNumber(program, kRecalcVial, "vial number") ||
        !HoldsNumber(program, kRecalcBeginBlank, "blank") || !HoldsNumber(program, kRecalcExtraction, "volume") ||
        !FitsExtractionVolume(program))
        return;
    const std::string volume = Trim(BoxText(program, kRecalcExtraction).text);
    if (!volume.empty())
        for (int row = 1; row <= std::min<int>(program.station.SampleCount, kMaxSamples); ++row)
            WriteCell(program, row, kColExV, volume);
    program.run.RunMode = std::string(kModeRecalc);
    const std::string vial = Trim(BoxText(program, kRecalcVial).text);
    if (!vial.empty()) {
        StaInfo(program, kVialNumberBox).text = vial;
        RenumberVials(program, 1, static_cast<int>(WholeNumberOf(vial)));
    }
    const std::string blank = Trim(BoxText(program, kRecalcBeginBlank).text);
    if (!blank.empty()) program.run.RunBlank = blank;
    RecalculateStation(program);
    CloseRecalcDialog(program);
    program.host.RaiseWindow(program.screens.frmWhatsNext.name);
}

// The created copy that the first save set aside, loaded fresh; the dialog closes first, as the
// load may open it again.
void ReloadBaseFileClicked(Program& program) {
    program.run.RunMode = std::string(kModeReload);
    program.shared.DataPath = ConfiguredDataPath(program);
    StationState& station = program.station;
    station.BaseFilePath = program.shared.DataPath + "chl" + station.ProcNumber + "Base";
    CloseRecalcDialog(program);
    const RunLoadVials vials = VialsOfRunLoad(program);
    const std::string copy = station.BaseFilePath;
    // Another file picked at the not-found question is another station: numbered as any load.
    if (LoadStation(program, station.BaseFilePath) && station.BaseFilePath == copy)
        KeepRunLoadVials(program, vials);
    program.host.RaiseWindow(program.screens.frmAquire.name);
}

void CloseRecalcDialog(Program& program) {
    Screen& dialog = program.screens.frmRecalc;
    HideForm(program, dialog);
    dialog.loaded = false;
}

void CancelRecalcDialog(Program& program) {
    CloseRecalcDialog(program);
    StationState& station = program.station;
    const int rows = std::min<int>(station.SampleCount, kMaxSamples);
    for (int row = 1; row <= rows; ++row) {
        if (!station.table.Cell(row, kColRb).empty() || !station.table.Cell(row, kColRa).empty()) continue;
        station.CurrentRow = static_cast<short>(row);
        return;
    }
    if (rows < 1) return;
    station.CurrentRow = static_cast<short>(rows);
    RunStep(program) = std::string(kStepStart);
    Ask(program,
        "Every row of " + station.BaseFilePath +
            " holds saved readings, so no new reading is taken into it.  Double-click a cell to read that "
            "sample again, or press F6 to recalculate.",
        std::string(kRecalcCaption), Buttons::OK, Icon::Warning);
}

}  // namespace tavo
