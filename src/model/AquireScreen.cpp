#include "model/AquireScreen.h"

#include <array>

namespace tavo {
namespace {

Control Make(ControlKind kind, std::string name, int index, std::string text, std::string parent) {
    Control c;
    c.kind = kind;
    c.name = std::move(name);
    c.index = index;
    c.text = std::move(text);
    c.parent = std::move(parent);
    return c;
}

Control Box(std::string name, int index, std::string label, std::string parent, std::string toolTip = {}) {
    Control c = Make(ControlKind::TextBox, std::move(name), index, "", std::move(parent));
    c.label = std::move(label);
    c.toolTip = std::move(toolTip);
    return c;
}

void AddFluorometerPanel(Screen& s) {
    Control frame = Make(ControlKind::Frame, "fraFluorometer", -1, "Fluorometer ", "");
    s.Add(frame);
    Control reading = Box("txtReading", -1, "", "fraFluorometer", "Average Fluorometer Reading");
    reading.readOnly = true;
    reading.bold = true;
    reading.fontSize = 24;
    reading.hasForeground = true;
    reading.foreground = Rgb{0, 0, 0x80};
    s.Add(reading);
    const std::array<std::array<const char*, 2>, 3> stats = {
        {{"Read #: ", "Read counter"},
         {"RawRead: ", "Raw fluorometer reading"},
         {"StdDev: ", "Standard Dev of averaged reads"}}};
    for (int i = 0; i < 3; ++i) {
        Control box = Box("txtStats", i, stats[i][0], "fraFluorometer", stats[i][1]);
        box.readOnly = true;
        s.Add(box);
    }
    Control autoread = Make(ControlKind::CheckBox, "Check1", 1, "Autoread", "fraFluorometer");
    autoread.checked = true;
    autoread.toolTip = "Autoread<>Manual Read Toggle";
    s.Add(autoread);
    Control criterion = Box("txtBlank", 10, "AutoCrit: ", "fraFluorometer",
                            "Autoread criteria (SD*Multiplier)*CINT(Reading)");
    criterion.text = "0.0000";
    criterion.readOnly = true;
    s.Add(criterion);
    Control canvas = Make(ControlKind::Canvas, "pctCanvas", -1, "", "fraFluorometer");
    canvas.toolTip = "Visual aid for determining stable reading";
    s.Add(canvas);
    Control instructions = Box("Text4", 0, "", "fraFluorometer", "Status and Instructions");
    instructions.text = "1: Load Blank\r\n2: When stable, press <Spacebar>\r\n    or Click [Start]";
    instructions.multiLine = true;
    instructions.readOnly = true;
    s.Add(instructions);
}

void AddButtons(Screen& s) {
    const std::array<std::array<const char*, 3>, 5> buttons = {{
        {"Command1", "&Start", "Press Start to begin or key-enter data then press F6"},
        {"cmdQuit", "&Quit", "Exits the program completely!"},
        {"cmdPause", "&Pause", "Pauses data logging until Resume is pressed"},
        {"cmdBack", "&Back",
         "Jumps back one sample step - can be clicked multiple times to the beginning of the sample run"},
        {"cmdSkip", "S&kip", "Skips to the next sample (enters -99 for both reads)"},
    }};
    for (const auto& b : buttons) {
        Control button = Make(ControlKind::Button, b[0], -1, b[1], "");
        button.toolTip = b[2];
        s.Add(button);
    }
    const std::array<std::array<const char*, 2>, 4> options = {{{"Begin Blank", "Run Blank(s)"},
                                                                {"Standard", "Run Standard(s)"},
                                                                {"Copros", "Run Samples"},
                                                                {"Samples", "Run ZORAP sample(s)"}}};
    for (int i = 0; i < 4; ++i) {
        Control option = Make(ControlKind::Option, "Option1", i, options[i][0], "");
        option.toolTip = options[i][1];
        option.checked = i == 0;
        s.Add(option);
    }
}

void AddTabBox(Screen& s) {
    const std::array<const char*, 3> pages = {"Raw Readings", "Mean Values", "Blnks/Stnds"};
    for (int i = 0; i < 3; ++i) {
        Control page = Make(ControlKind::TabPage, "SSTab1", i, pages[i], "");
        page.checked = i == 2;  // "Blnks/Stnds" shows first
        s.Add(page);
    }
    for (int i = 0; i < 10; ++i) {
        Control read = Box("txtRead", i, "", "SSTab1(0)");
        read.text = "Read " + std::to_string(i + 1);
        read.readOnly = true;
        s.Add(read);
    }
    Control output = Box("Text1", -1, "", "SSTab1(0)", "Raw fluorometer output display");
    output.text = "Fluorometer Output";
    output.readOnly = true;
    s.Add(output);
    for (int k = 1; k <= 20; ++k) {
        Control mean = Box(
            "txtMean", k, "", "SSTab1(1)",
            "Fluorometer Average " + std::to_string((k - 1) * 10) + "-" + std::to_string(k * 10) + "secs");
        mean.text = "Mean " + std::to_string(k);
        mean.readOnly = true;
        s.Add(mean);
    }
    const std::array<const char*, 10> labels = {
        "Begin Blank ",   "End Blank ", "Low Standard ", "Low Stnd End ", "High Standard ",
        "High Stnd End ", "Copro ",     "Copro  End",    "Copro ",        "Copro  End"};
    for (int i = 0; i < 10; ++i) {
        Control box = Box("txtBlank", i, labels[i], "SSTab1(2)");
        box.text = "0";
        if (i == 0) box.toolTip = "Beginning Acetone Blank Reading";
        if (i == 1) box.toolTip = "End Acetone Blank Read";
        s.Add(box);
    }
}

void AddHeaderFrame(Screen& s) {
    s.Add(Make(ControlKind::Frame, "fraHeader", -1, "Header Information", ""));
    const std::array<std::array<const char*, 2>, 14> fields = {{
        {"Proc#:", "Processing number given to the station"},
        {"Line.Sta:", "Pelamar Line.Sta - imported from hdr when available"},
        {"FluorID:", "Fluorometer \"name\""},
        {"F = ", ""},
        {"tau = ", ""},
        {"FiltrVol:", "Sample bottle vol"},
        {"Samp # ", ""},
        {"Vial # ", ""},
        {"ExtrctVol", ""},
        {"Flt Date ", "Filtration Date: default is date of last bottle closed + 1hr.  Change as needed."},
        {"FltrTime ", "Filtration Time: Time of last bottle trip + 1 hour.  Change as needed."},
        {"AveBlank", ""},
        {"Ave", ""},
        {"Ave", ""},
    }};
    for (int i = 0; i < 14; ++i) {
        Control box = Box("txtStaInfo", i, fields[i][0], "fraHeader", fields[i][1]);
        if (i == 4) box.labelToolTip = "tau = Acid Ratio from recent calibration";
        if (i == 7) box.bold = true;
        s.Add(box);
    }
    Control initials = Make(ControlKind::ComboBox, "cboInitials", -1, "", "fraHeader");
    initials.label = "Initials  ";
    initials.toolTip = "Operator's initials - pick from drop-down list or type in";
    s.Add(initials);
}

void AddGridAndStatusBar(Screen& s) {
    Control grid = Make(ControlKind::Grid, "datalog", -1, "", "");
    grid.toolTip = "Data display";
    s.Add(grid);
    const std::array<std::array<const char*, 2>, 9> panels = {{
        {"F2: Quit ", "Quit"},
        {"F3: Ra>Rb OK ", "Allows Ra values greater than Rb to be recorded"},
        {"F4: Restage ", "Resets the current read status to any other step"},
        {"F5: RawRead ", "Replace last recorded value with current single-point reading"},
        {"F6: Recalc ", "Recalculate all Chl, Phaeo, & Acid Ratio values"},
        {"F7: CurrentAve ", "Replace last recorded value with current average reading"},
        {"F8: Restart ", "Resets the program back to startup status"},
        {"F9: Rem ", "Add a filtration or analysis comment or remark"},
        {"F10: Reset", "Reset; stops logging"},
    }};
    for (int i = 0; i < 9; ++i) {
        Control panel = Make(ControlKind::StatusPanel, "StatusBar1", i, panels[i][0], "");
        panel.toolTip = panels[i][1];
        s.Add(panel);
    }
    Control quality = Make(ControlKind::StatusPanel, "QualityNotice", -1, "", "");
    quality.toolTip = "What the last save found that needs a look";
    quality.bold = true;
    quality.visible = false;
    s.Add(quality);
}

}  // namespace

void BuildAquireScreen(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kAquireCaption);
    screen.hasBackground = true;
    screen.background = Rgb{0xE0, 0xE0, 0xE0};
    AddFluorometerPanel(screen);
    AddButtons(screen);
    AddTabBox(screen);
    AddHeaderFrame(screen);
    AddGridAndStatusBar(screen);
    screen.loaded = true;
}

Control* QualityNoticePanel(Program& program) {
    return program.screens.frmAquire.Find("QualityNotice", -1);
}

Control& Command1(Program& program) {
    return program.screens.frmAquire.At("Command1");
}
std::string& RunStep(Program& program) {
    return Command1(program).text;
}
Control& StaInfo(Program& program, int index) {
    return program.screens.frmAquire.At("txtStaInfo", index);
}
Control& BlankBox(Program& program, int index) {
    return program.screens.frmAquire.At("txtBlank", index);
}
Control& ModeOption(Program& program, int index) {
    return program.screens.frmAquire.At("Option1", index);
}
Control& Instructions(Program& program) {
    return program.screens.frmAquire.At("Text4", 0);
}
Control& AutoreadBox(Program& program) {
    return program.screens.frmAquire.At("Check1", 1);
}
Control& InitialsBox(Program& program) {
    return program.screens.frmAquire.At("cboInitials");
}

int SelectedModeOption(Program& program) {
    for (int i = 0; i < 4; ++i)
        if (ModeOption(program, i).checked) return i;
    return -1;
}

void SetActionToolTip(Program& program, std::string_view text) {
    Command1(program).toolTip = std::string(text);
}
void SetInstruction(Program& program, std::string_view text) {
    Instructions(program).text = std::string(text);
}

}  // namespace tavo
