#include "app/ConfigEditor.h"

#include <array>
#include <optional>

#include "app/AcquisitionScreen.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "model/Configuration.h"

namespace tavo {
namespace {

constexpr int kEditorWidth = 34;  // characters of a line the editor shows and replaces
constexpr std::string_view kAveMark = "AVE";

// What a setting's readers make of it: numeric settings refuse a text that is no number.
enum class Value { Text, Decimal, Whole, Decimals };

// A pasted control character: free text takes it as a blank; names of files, paths, the port's
// settings and numbers refuse it, since a blank would change what they name.
enum class Paste { Refused, Blanked };

struct Setting {
    int line;
    const char* label;
    int group;
    Value value;
    Paste paste = Paste::Refused;
};

constexpr std::array<const char*, 4> kGroups = {"Cruise Settings", "Fluorometer Settings", "Sample Settings",
                                                "Station Settings"};

constexpr std::array<Setting, 32> kSettings = {{
    {0, "Cruise:", 0, Value::Text},
    {1, "Ship:", 0, Value::Text, Paste::Blanked},
    {2, "Operators:", 0, Value::Text, Paste::Blanked},
    {3, "Data Output Path:", 0, Value::Text},
    {4, "CTD .mrk Path:", 0, Value::Text},
    {5, "Backup Dir Path:", 0, Value::Text},
    {6, "Fluorometer", 1, Value::Text},
    {7, "Machine Factor:", 1, Value::Decimal},
    {8, "Acid Ratio:", 1, Value::Decimal},
    {9, "Comm port:", 1, Value::Whole},
    {10, "Port Settings:", 1, Value::Text},
    {11, "Tmp File Read Interval", 1, Value::Whole},
    {12, "Minimum # of Reads", 1, Value::Whole},
    {13, "Reads To Average:", 1, Value::Whole},
    {14, "Stnd Deviation Criteria:", 1, Value::Decimal},
    {15, "Default 1x Blank Values:", 2, Value::Decimals},
    {16, "Default 100x Blank Values:", 2, Value::Decimals},
    {18, "Volume Filtered: ", 2, Value::Decimal},
    {19, "Acetone Vol:", 2, Value::Decimal},
    {20, "Starting Btl: ", 2, Value::Whole},
    {21, "Last Proc #: ", 3, Value::Whole},
    {22, "Last Sta Num: ", 3, Value::Text, Paste::Blanked},
    {23, "Cast Type: ", 3, Value::Text, Paste::Blanked},
    {24, "Cast Date-Time: ", 3, Value::Text, Paste::Blanked},
    {25, "Filtration Date-Time: ", 3, Value::Text, Paste::Blanked},
    {26, "Run Date-Time: ", 3, Value::Text, Paste::Blanked},
    {27, "Last Analyst: ", 3, Value::Text, Paste::Blanked},
    {28, "Last Tube: ", 3, Value::Whole},
    {29, "Copro1 (Low):", 3, Value::Text},
    {30, "Copro1 Ave:", 3, Value::Decimal},
    {31, "Copro2 (High):", 3, Value::Text},
    {32, "Copro2 Ave: ", 3, Value::Decimal},
}};

std::string GroupKey(int group) {
    return "fraGroup(" + std::to_string(group) + ")";
}

Screen& Editor(Program& program) {
    return program.screens.frmEditCFG;
}

Control& SettingBox(Program& program, int line) {
    return Editor(program).At("Text1", kFirstSettingBox + line);
}

bool IsWhole(std::string_view text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool IsDecimal(std::string_view text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

bool Fits(Value value, const std::string& text) {
    switch (value) {
        case Value::Whole:
            return IsWhole(text);
        case Value::Decimal:
            return IsDecimal(text);
        case Value::Decimals:
            for (const std::string& word : SplitWords(text))
                if (!IsDecimal(word)) return false;
            return true;
        default:
            return true;
    }
}

const char* KindOfNumber(Value value) {
    switch (value) {
        case Value::Whole:
            return "a whole number";
        case Value::Decimals:
            return "numbers separated by blanks";
        default:
            return "a number";
    }
}

std::string SettingName(const Setting& setting) {
    std::string name = Trim(setting.label);
    if (EndsWith(name, ":")) name.pop_back();
    return name + " (line " + std::to_string(setting.line) + ")";
}

// Why the box cannot be written as it stands; empty when it can.
std::string Unfit(const Setting& setting, const std::string& text) {
    if (text.empty()) return {};
    if (HasControlCharacter(text))
        return " holds a line break or other control character, which would split its line of tavo.cfg";
    if (!Fits(setting.value, text))
        return std::string(" must be ") + KindOfNumber(setting.value) + "; \"" + text + "\" is not";
    return {};
}

// A free-text box filled from a hand-edited line may hold a tab: a blank in the file instead.
void BlankFreeText(Program& program) {
    for (const Setting& setting : kSettings) {
        Control& box = SettingBox(program, setting.line);
        if (setting.paste == Paste::Blanked) box.text = BlankControlCharacters(box.text);
    }
}

// The first filled box that cannot be written, if any, and why.
const Setting* FirstUnfitSetting(Program& program, std::string& why) {
    for (const Setting& setting : kSettings) {
        why = Unfit(setting, Trim(SettingBox(program, setting.line).text));
        if (!why.empty()) return &setting;
    }
    return nullptr;
}

void RefuseUnfit(Program& program, const Setting& setting, const std::string& why) {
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
    for (const Setting& setting : kSettings)
        SettingBox(program, setting.line).text =
            ConfigValue(program.configuration, setting.line, kEditorWidth);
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
        for (const Setting& setting : kSettings) {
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
            box.refusesControlCharacters = setting.paste == Paste::Refused;
            if (setting.line == 11) box.toolTip = "Tmp File Read Interval: 100=0.1 secs";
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
    for (const Setting& setting : kSettings) {
        if (setting.line == 0) continue;
        std::string& text = SettingBox(program, setting.line).text;
        text = ReplaceAll(text, oldCode, newCode);
    }
}

void UpdateConfiguration(Program& program) {
    BlankFreeText(program);
    std::string why;
    if (const Setting* unfit = FirstUnfitSetting(program, why)) return RefuseUnfit(program, *unfit, why);
    AppendConfigurationHistory(program);  // a failed copy was reported and the analyst chose to go on
    for (const Setting& setting : kSettings) {
        const std::string text = Trim(SettingBox(program, setting.line).text);
        if (!text.empty()) SetConfigValue(program.configuration, setting.line, text, kEditorWidth, "R");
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
