#include "app/CreateBaseForm.h"

#include <algorithm>
#include <array>

#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/Configuration.h"
#include "station/BaseFile.h"
#include "station/LoadStation.h"

namespace tavo {
namespace {

constexpr std::string_view kBadProcNumber =
    "The processing number must be one to three digits (for example 7, 07 or 801).  No file was written.";

Screen& Form(Program& program) {
    return program.screens.frmCreateBase;
}
Control& FormBox(Program& program, int index) {
    return Form(program).At("Text1", index);
}

void OnClick(Program& program, Control& control) {
    const std::string name = control.name;  // creating closes the form under the handler
    if (name == "cmdCreate") CreateBaseFile(program);
    if (name == "cmdQuit") QuitCreateBase(program);
}

bool OnKey(Program& program, const std::string& key) {
    if (key != "Enter") return false;
    Screen& form = Form(program);
    const Control* focused = form.Focused();
    if (focused && focused->kind == ControlKind::Button) return false;  // pressed as on any dialog
    if (!focused || focused->name != "Text1") return true;
    if (focused->index < kCreateFiltTime)
        form.SetFocus(FormBox(program, focused->index + 1));
    else
        form.SetFocus(form.At("cmdCreate"));
    return true;
}

void FocusBox(Program& program, int index) {
    Control& box = FormBox(program, index);
    Form(program).SetFocus(box);
    box.selectAll = true;
}

void CopyBoxesToAquireScreen(Program& program) {
    StaInfo(program, 0).text = program.station.ProcNumber;
    StaInfo(program, 1).text = FormBox(program, kCreateLineSta).text;
    StaInfo(program, 6).text = FormBox(program, kCreateStartBottle).text;
    StaInfo(program, 7).text = FormBox(program, kCreateStartVial).text;
    StaInfo(program, 9).text = FormBox(program, kCreateFiltDate).text;
    StaInfo(program, 10).text = FormBox(program, kCreateFiltTime).text;
}

}  // namespace

void BuildCreateBaseScreen(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kCreateBaseCaption);
    const std::array<std::array<const char*, 2>, 7> boxes = {{
        {"ProcNum: ", "Enter the Processing or Station number (ie 01 or 801)"},
        {"Line.Sta: ", "Pelamar Line and Station (ie 90.90 or ZORAP)"},
        {"Total Number of Samples: ", "Total number of samples for this station (refer to sample log sheet)"},
        {"Starting Bottle Number: ", "Refer to Sample Log - Niskin Number of 1st Sample"},
        {"Starting Vial Number: ", "Refer to Sample Log or Sample Vial - Vial# of 1st sample"},
        {"Filtration Date: ", "Date the sample(s) were filtered"},
        {"Filtration Time:", "Time (PST) the sample(s) were filtered"},
    }};
    for (int i = 0; i < 7; ++i) {
        Control& box = screen.Add(ControlKind::TextBox, "Text1", i);
        box.label = boxes[static_cast<std::size_t>(i)][0];
        box.toolTip = boxes[static_cast<std::size_t>(i)][1];
    }
    screen.Add(ControlKind::Button, "cmdCreate", -1, "Create File").toolTip =
        "Creates a base file using the above settings";
    screen.Add(ControlKind::Button, "cmdQuit", -1, "Quit").toolTip = "CAUTION!  Exits Data Logging Program";
    screen.focus = "Text1(0)";
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.handlers.key = &OnKey;
    screen.loaded = true;
}

void OpenCreateBase(Program& program) {
    Screen& form = Form(program);
    BuildCreateBaseScreen(form);
    FormBox(program, kCreateProcNum).text = program.station.ProcNumber;
    if (program.screens.frmAquire.loaded) HideForm(program, program.screens.frmAquire);
    ShowForm(program, form);
}

void CreateBaseFile(Program& program) {
    const std::string title(kCreateBaseCaption);
    if (NumberOf(FormBox(program, kCreateSampleCount).text) > kMaxSamples) {
        Ask(program, std::string(kMaxSamplesMessage), title, Buttons::OK, Icon::None);
        FocusBox(program, kCreateSampleCount);
        return;
    }
    // Bottle numbers are kept in four characters of the station file.
    const long firstBottle = WholeNumberOf(FormBox(program, kCreateStartBottle).text);
    const long lastBottle =
        firstBottle + std::max(0L, WholeNumberOf(FormBox(program, kCreateSampleCount).text) - 1);
    if (std::to_string(firstBottle).size() > 4 || std::to_string(lastBottle).size() > 4) {
        Ask(program,
            "The bottle numbers of this station would run from " + std::to_string(firstBottle) + " to " +
                std::to_string(lastBottle) +
                "; the station file keeps four characters of a bottle number.  No file was written.",
            title, Buttons::OK, Icon::Warning);
        FocusBox(program, kCreateStartBottle);
        return;
    }
    const std::string typedNumber = Trim(FormBox(program, kCreateProcNum).text);
    if (!IsProcessingNumber(typedNumber)) {
        Ask(program, std::string(kBadProcNumber), title, Buttons::OK, Icon::Warning);
        FocusBox(program, kCreateProcNum);
        return;
    }
    StationState& station = program.station;
    station.ProcNumber = PadText(typedNumber, 3, "L", "0");
    station.BaseFilePath = program.shared.DataPath + "chl" + station.ProcNumber;
    const std::string lineSta = Trim(FormBox(program, kCreateLineSta).text);
    if (Contains(Upper(lineSta), "LAB") || Contains(Upper(lineSta), "CAL")) program.run.LabOrCalRun = true;
    if (program.files.FileExists(station.BaseFilePath) &&
        Ask(program, "File " + station.BaseFilePath + " already present!  Overwrite?",
            "File Found!  Overwrite?", Buttons::YesNo, Icon::None) != Answer::Yes)
        return;
    NewBaseFile file;
    file.procNumber = station.ProcNumber;
    file.lineSta = lineSta;
    file.sampleCount = Trim(FormBox(program, kCreateSampleCount).text);
    file.samples = NumberOf(file.sampleCount);
    file.startBottle = WholeNumberOf(FormBox(program, kCreateStartBottle).text);
    if (!WriteBaseFile(program, BaseFileLines(program, file))) return;
    CopyBoxesToAquireScreen(program);
    ShowForm(program, program.screens.frmAquire);
    HideForm(program, Form(program));
    Form(program).loaded = false;
    LoadStation(program, station.BaseFilePath);
}

void QuitCreateBase(Program& program) {
    HideForm(program, Form(program));
    Form(program).loaded = false;
    EndProgram(program, 0);
}

}  // namespace tavo
