#include "app/ConfigEditor.h"

#include <array>
#include <optional>

#include "app/AcquisitionScreen.h"
#include "app/EditorSettings.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "config/PortSetting.h"
#include "model/Configuration.h"

namespace tavo {
namespace {

constexpr std::string_view kAveMark = "AVE";

constexpr std::array<const char*, 4> kGroups = {"Cruise Settings", "Fluorometer Settings", "Sample Settings",
                                                "Station Settings"};

std::string GroupKey(int group) {
    return "fraGroup(" + std::to_string(group) + ")";
}

Screen& Editor(Program& program) {
    return program.screens.frmEditCFG;
}

Control& SettingBox(Program& program, int line) {
    return Editor(program).At("Text1", kFirstSettingBox + line);
}

// A free-text box filled from a hand-edited line may hold a tab: a blank in the file instead.
void BlankFreeText(Program& program) {
    for (const EditorSetting& setting : EditorSettings()) {
        Control& box = SettingBox(program, setting.line);
        if (setting.paste == SettingPaste::Blanked) box.text = BlankControlCharacters(box.text);
    }
}

// The first filled box that cannot be written, if any, and why.
const EditorSetting* FirstUnfitSetting(Program& program, std::string& why) {
    for (const EditorSetting& setting : EditorSettings()) {
        why = UnfitSetting(setting, Trim(SettingBox(program, setting.line).text));
        if (!why.empty()) return &setting;
    }
    return nullptr;
}

void RefuseUnfit(Program& program, const EditorSetting& setting, const std::string& why) {
    Ask(program,
        SettingName(setting) + why + ". Nothing was written: correct it, then press Update tavo.cfg again.",
        std::string(kConfigEditorCaption), Buttons::OK, Icon::Warning);
    Screen& editor = Editor(program);
    if (Control* again = editor.Find("Text1", kFirstSettingBox + setting.line)) {
        editor.SetFocus(*again);
        again->selectAll = true;
    }
}

bool AveBlankStored(const Program& program) {
    return Contains(Upper(Left(program.configuration.lines[kBlankChoiceLine], kEditorWidth)), kAveMark);
}

void WriteBlankChoice(Program& program) {
    Configuration& configuration = program.configuration;
    if (Editor(program).At("Option1", kAveBlank).checked) {
        SetConfigValue(configuration, kBlankChoiceLine, kAveMark, static_cast<int>(kAveMark.size()), "R");
    } else if (AveBlankStored(program)) {
        // Without this the choice of the current blank could never be stored once "AVE" was.
        SetConfigValue(configuration, kBlankChoiceLine, "Current", kEditorWidth, "R");
    }
}

void FillBoxes(Program& program) {
    for (const EditorSetting& setting : EditorSettings())
        SettingBox(program, setting.line).text =
            setting.line == kPortLine ? PortValue(program.configuration)
                                      : ConfigValue(program.configuration, setting.line, kEditorWidth);
    Screen& editor = Editor(program);
    const bool ave = AveBlankStored(program);
    editor.At("Option1", kCurrentBlank).checked = !ave;
    editor.At("Option1", kAveBlank).checked = ave;
}

void OnClick(Program& program, Control& control) {
    const std::string name = control.name;  // the handlers below may close the form
    if (name == "cmdUpdate") UpdateConfiguration(program);
    if (name == "cmdCancel") CancelConfigEditor(program);
    if (name == "cmdQuit") QuitFromConfigEditor(program);
}

void OnLeave(Program& program, Control& control) {
    if (control.name == "Text1" && control.index == kFirstSettingBox) CruiseBoxLeft(program);
}

void AddSettings(Screen& screen) {
    for (int group = 0; group < static_cast<int>(kGroups.size()); ++group) {
        Control& frame =
            screen.Add(ControlKind::Frame, "fraGroup", group, kGroups[static_cast<std::size_t>(group)]);
        frame.bold = true;
        for (const EditorSetting& setting : EditorSettings()) {
            if (setting.group != group) continue;
            if (setting.line == kBlankChoiceLine + 1) {
                Control& current =
                    screen.Add(ControlKind::Option, "Option1", kCurrentBlank, "Current Blank or");
                current.toolTip = "Use current single blank reading";
                current.parent = GroupKey(group);
                Control& ave = screen.Add(ControlKind::Option, "Option1", kAveBlank, "Ave Blank");
                ave.toolTip = "Use average blank reading";
                ave.parent = GroupKey(group);
            }
            Control& box = screen.Add(ControlKind::TextBox, "Text1", kFirstSettingBox + setting.line);
            box.label = setting.label;
            box.parent = GroupKey(group);
            box.refusesControlCharacters = setting.paste == SettingPaste::Refused;
            if (setting.line == 11) box.toolTip = "Tmp File Read Interval: 100=0.1 secs";
            if (setting.line == kPortLine)
                box.toolTip =
                    "Port number (1 is /dev/ttyS0) or the device, such as /dev/ttyUSB0 or its "
                    "/dev/serial/by-id/ name";
        }
    }
}

void AddButtons(Screen& screen) {
    const std::array<std::array<const char*, 3>, 3> buttons = {{
        {"cmdUpdate", "Update tavo.cfg", "Updates tavo.cfg and current settings"},
        {"cmdCancel", "Cancel/Menu", "Returns to menu without updating"},
        {"cmdQuit", "Quit", "Quit completely out of TAvo"},
    }};
    for (const auto& b : buttons) screen.Add(ControlKind::Button, b[0], -1, b[1]).toolTip = b[2];
}

}  // namespace

void BuildConfigEditor(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kConfigEditorCaption);
    AddSettings(screen);
    AddButtons(screen);
    screen.focus = "Text1(200)";
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.handlers.leave = &OnLeave;
    screen.loaded = true;
}

void OpenConfigEditor(Program& program) {
    Screen& editor = Editor(program);
    if (editor.visible && !editor.controls.empty()) {
        program.host.RaiseWindow(editor.name);
        return;
    }
    BuildConfigEditor(editor);
    program.shared.CruiseChange = false;
    FillBoxes(program);
    ShowForm(program, editor);
}

void CruiseBoxLeft(Program& program) {
    const std::string cruise = SettingBox(program, 0).text;
    const std::string& stored = program.configuration.lines[0];
    if (Contains(stored, cruise)) return;
    program.shared.CruiseChange = true;
    if (Ask(program, std::string(kCruiseChangeQuestion), std::string(kCruiseChangeTitle), Buttons::YesNo,
            Icon::None) != Answer::Yes)
        return;
    const std::string oldCode = Left(stored, 4);
    const std::string newCode = Left(SettingBox(program, 0).text, 4);
    if (oldCode.empty() || oldCode == newCode) return;
    for (const EditorSetting& setting : EditorSettings()) {
        if (setting.line == 0) continue;
        std::string& text = SettingBox(program, setting.line).text;
        text = ReplaceAll(text, oldCode, newCode);
    }
}

void UpdateConfiguration(Program& program) {
    BlankFreeText(program);
    std::string why;
    if (const EditorSetting* unfit = FirstUnfitSetting(program, why))
        return RefuseUnfit(program, *unfit, why);
    AppendConfigurationHistory(program);  // a failed copy was reported and the analyst chose to go on
    for (const EditorSetting& setting : EditorSettings()) {
        const std::string text = Trim(SettingBox(program, setting.line).text);
        if (text.empty()) continue;
        if (setting.line == kPortLine)
            SetPortValue(program.configuration, text);
        else
            SetConfigValue(program.configuration, setting.line, text, kEditorWidth, "R");
    }
    WriteBlankChoice(program);
    if (!SaveConfiguration(program)) return;  // the analyst heard why and chose to go on without it
    Ask(program, std::string(kConfigUpdated), "", Buttons::OK, Icon::None);
}

void CancelConfigEditor(Program& program) {
    Screen& editor = Editor(program);
    HideForm(program, editor);
    editor.loaded = false;
    OpenAcquisitionScreen(program, true);  // the main menu stays open behind it
}

void QuitFromConfigEditor(Program& program) {
    if (Ask(program, std::string(kExitQuestion), std::string(kExitTitle), Buttons::YesNoCancel, Icon::None) ==
        Answer::Yes)
        EndProgram(program, 0);
}

}  // namespace tavo
