#include "app/RemarksDialog.h"

#include "common/Text.h"
#include "model/AquireScreen.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr int kFiltererField = 11;
constexpr int kReaderField = 12;

Screen& Dialog(Program& program) {
    return program.screens.frmRemarks;
}

void OnClick(Program& program, Control& control) {
    const std::string name = control.name;
    if (name == "cmdOK") StoreRemark(program);
    if (name == "cmdCancel") HideRemarks(program);
}

void AddChoices(Screen& screen, const char* frame, const char* caption, const char* name, const char* first,
                const char* second) {
    screen.Add(ControlKind::Frame, frame, -1, caption);
    Control& a = screen.Add(ControlKind::Option, name, 0, first);
    a.parent = frame;
    Control& b = screen.Add(ControlKind::Option, name, 1, second);
    b.parent = frame;
    b.checked = true;
}

}  // namespace

void BuildRemarks(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kRemarksCaption);
    Control& text = screen.Add(ControlKind::TextBox, "txtRemarks");
    text.label = "Enter Run Remarks:";
    text.multiLine = true;
    AddChoices(screen, "fraSource", "Source", "optSource", "Filterer", "Reader");
    AddChoices(screen, "fraFor", "Remarks for ", "optFor", "Current/Last Run", "Next Sample");
    screen.Add(ControlKind::Button, "cmdOK", -1, "OK");
    screen.Add(ControlKind::Button, "cmdCancel", -1, "Cancel");
    screen.focus = "txtRemarks";
    screen.cancelButton = "cmdCancel";
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.loaded = true;
}

void OpenRemarks(Program& program) {
    Screen& dialog = Dialog(program);
    if (dialog.controls.empty()) BuildRemarks(dialog);
    ShowForm(program, dialog);
    program.host.RaiseWindow(dialog.name);
}

int RemarkRow(Program& program, RemarkFor target) {
    const int current = program.station.CurrentRow;
    // The step names the next sample or the station's end: the sample read last.
    if (target == kCurrentOrLastRun && Contains(RunStep(program), "Next")) return LastSavedRow(program);
    return current;
}

std::string RemarkText(std::string_view typed) {
    // A line break would split the sample's line in every file; a comma would shift its fields.
    return Trim(ReplaceAll(BlankControlCharacters(typed), ",", ";"));
}

void StoreRemark(Program& program) {
    Screen& dialog = Dialog(program);
    const std::string remark = RemarkText(dialog.At("txtRemarks").text);
    if (remark.empty()) return;
    const RemarkFor target = dialog.At("optFor", kCurrentOrLastRun).checked ? kCurrentOrLastRun : kNextSample;
    const bool filterer = dialog.At("optSource", kFilterer).checked;
    const int row = RemarkRow(program, target);
    if (row < 1 || row > kMaxSamples) {
        Ask(program,
            "There is no sample for this remark yet; choose \"Next Sample\" to give it to the first one.",
            std::string(kRemarksCaption), Buttons::OK, Icon::None);
        return;
    }
    StationState& station = program.station;
    station.table.SetCell(row, filterer ? kColFiltCom : kColReadCom, remark);
    station.records.SetField(row + 4, filterer ? kFiltererField : kReaderField, remark);
}

void HideRemarks(Program& program) {
    HideForm(program, Dialog(program));
}

}  // namespace tavo
