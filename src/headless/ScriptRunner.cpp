#include "headless/ScriptRunner.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>

#include "acquisition/ReadingLog.h"
#include "acquisition/ReadingLoop.h"
#include "app/MainMenu.h"
#include "app/Windows.h"
#include "common/Cp1252.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "headless/HeadlessHost.h"
#include "headless/ScriptFileCalls.h"
#include "headless/ScriptText.h"
#include "model/Events.h"
#include "model/Program.h"

namespace tavo {
namespace {

// A script that keeps meeting message boxes it has no answer for would never end.
constexpr int kMaxUnansweredInARow = 50;

const char* Flag(bool value) {
    return value ? "True" : "False";
}

// A whole number of the script; false for anything else, a number out of range included.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    int parsed = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || error != std::errc() || stop != end) return false;
    value = parsed;
    return true;
}

std::optional<Answer> AnswerOf(const std::string& word) {
    const std::string upper = Upper(word);
    if (upper == "YES") return Answer::Yes;
    if (upper == "NO") return Answer::No;
    if (upper == "CANCEL") return Answer::Cancel;
    if (upper == "OK") return Answer::OK;
    return std::nullopt;
}

}  // namespace

struct ScriptRunner::Target {
    std::string raw;
    Screen* screen = nullptr;
    Control* control = nullptr;  // null for a cell or the form itself
    int row = -1;                // station-table cell
    int column = -1;
    std::string property;  // after ":" (caption, tooltip, label, checked, enabled, visible, items)
};

ScriptRunner::ScriptRunner(std::ostream& transcript, PathMapper mapper) : m_out(transcript) {
    m_host = std::make_unique<HeadlessHost>([this](const std::string& line) { Write(line); },
                                            [this](const std::string& what) { Fail(what); });
    m_calls = std::make_shared<ScriptFileCalls>();
    m_program = std::make_unique<Program>(*m_host, TextFiles(std::move(mapper), m_calls));
    AttachWindows(*m_program);
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::Write(const std::string& line) {
    m_out << Cp1252ToUtf8(line) << '\n' << std::flush;
}

void ScriptRunner::Fail(const std::string& what) {
    m_failed = true;
    if (Contains(what, "unanswered message box")) ++m_unansweredInARow;
    Write("FAIL line " + std::to_string(m_line) + ": " + what);
}

int ScriptRunner::Run(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        m_line = static_cast<int>(i) + 1;
        const auto tokens = TokenizeScriptLine(Utf8ToCp1252(lines[i]));
        if (!tokens) {
            Fail("unclosed text");
            continue;
        }
        if (tokens->empty()) continue;
        const std::size_t before = static_cast<std::size_t>(m_unansweredInARow);
        Execute(*tokens);
        if (static_cast<std::size_t>(m_unansweredInARow) == before) m_unansweredInARow = 0;
        if (m_host->QuitRequested() || m_unansweredInARow > kMaxUnansweredInARow) break;
    }
    // A script of queued answers alone still runs the program, so its start-up dialogs take them.
    if (!m_started) EnsureStarted();
    if (m_unansweredInARow > kMaxUnansweredInARow) {
        Fail("too many unanswered message boxes, stopped");
        return 1;
    }
    if (m_host->QuitRequested()) {
        Write("exit " + std::to_string(m_host->ExitCode()));
        return m_failed ? 1 : m_host->ExitCode();
    }
    return m_failed ? 1 : 0;
}

void ScriptRunner::EnsureStarted() {
    if (m_started) return;
    m_started = true;
    LoadMainMenu(*m_program);
}

void ScriptRunner::Execute(const std::vector<ScriptToken>& tokens) {
    const std::string command = tokens[0].text;
    if (command != "answer" && command != "choose" && command != "clock") {
        EnsureStarted();
        if (m_host->QuitRequested()) return;
    }
    if (command == "answer") return CommandAnswer(tokens);
    if (command == "choose") return CommandChoose(tokens);
    if (command == "clock") return CommandClock(tokens);
    if (command == "click") return CommandClick(tokens, false);
    if (command == "dblclick") return CommandClick(tokens, true);
    if (command == "key") return CommandKey(tokens);
    if (command == "type") return CommandType(tokens);
    if (command == "enter") return CommandFocus(tokens, true);
    if (command == "leave") return CommandFocus(tokens, false);
    if (command == "cell") return CommandCell(tokens);
    if (command == "serial") return CommandSerial(tokens);
    if (command == "pass") return CommandPass(tokens);
    if (command == "tick") return CommandTick(tokens);
    if (command == "expect") return CommandExpect(tokens);
    if (command == "show") return CommandShow(tokens);
    if (command == "port") return CommandPort(tokens);
    if (command == "disk") return CommandDisk(tokens);
    Fail("unknown command " + command);
}

bool ScriptRunner::Resolve(const ScriptToken& token, Target& target) {
    target = Target{};
    target.raw = token.raw;
    const std::string& raw = token.raw;
    std::size_t split = raw.find_first_of(".:");
    const std::string formName = raw.substr(0, split);
    target.screen = m_program->screens.ByName(formName);
    if (!target.screen) {
        Fail("unknown form " + formName);
        return false;
    }
    if (split == std::string::npos) return true;
    std::string rest = raw.substr(split);
    if (rest[0] == ':') {
        target.property = rest.substr(1);
        return true;
    }
    rest = rest.substr(1);
    std::string name;
    std::size_t i = 0;
    if (!rest.empty() && rest[0] == '"') {
        std::size_t close = 1;
        while (close < rest.size() && rest[close] != '"') close += (rest[close] == '\\') ? 2 : 1;
        if (close >= rest.size()) {
            Fail("unclosed text in " + raw);
            return false;
        }
        const std::string text = Unescape(rest.substr(1, close - 1));
        i = close + 1;
        target.control = target.screen->FindByText(text);
        if (!target.control) {
            Fail("no control " + raw + " on " + formName);
            return false;
        }
    } else {
        while (i < rest.size() && rest[i] != '(' && rest[i] != ':') name += rest[i++];
        int index = -1;
        if (i < rest.size() && rest[i] == '(') {
            const std::size_t close = rest.find(')', i);
            if (close == std::string::npos) {
                Fail("unclosed index in " + raw);
                return false;
            }
            const std::string inside = rest.substr(i + 1, close - i - 1);
            i = close + 1;
            const auto comma = inside.find(',');
            if (comma != std::string::npos) {
                if (!ParseInt(Trim(inside.substr(0, comma)), target.row) ||
                    !ParseInt(Trim(inside.substr(comma + 1)), target.column)) {
                    Fail("bad cell in " + raw);
                    return false;
                }
            } else if (!ParseInt(Trim(inside), index)) {
                Fail("bad index in " + raw);
                return false;
            }
        }
        target.control = target.screen->Find(name, index);
        if (!target.control) {
            Fail("no control " + raw + " on " + formName +
                 (target.screen->controls.empty() ? " (not built yet)" : ""));
            return false;
        }
        if (target.row >= 0 && target.control->kind != ControlKind::Grid) {
            Fail(raw + " is not a grid");
            return false;
        }
        if (target.row >= 0 &&
            (target.row >= kTableRows || target.column < 0 || target.column >= kTableColumns)) {
            Fail("no cell " + raw);
            return false;
        }
    }
    if (i < rest.size() && rest[i] == ':') target.property = rest.substr(i + 1);
    return true;
}

std::string ScriptRunner::ValueOf(const Target& target) const {
    const std::string& p = target.property;
    if (!target.control) {
        if (p == "visible") return Flag(target.screen->visible);
        if (p == "focus") return target.screen->focus;
        return target.screen->caption;
    }
    const Control& c = *target.control;
    if (target.row >= 0) return m_program->station.table.Cell(target.row, target.column);
    if (p.empty() || p == "text" || p == "caption") {
        if (c.kind == ControlKind::Grid) {
            const StationTable& table = m_program->station.table;
            return table.Cell(table.currentRow, table.currentColumn);
        }
        return c.text;
    }
    if (p == "tooltip") return c.toolTip;
    if (p == "label") return c.label;
    if (p == "labeltooltip") return c.labelToolTip;
    if (p == "checked") return Flag(c.checked);
    if (p == "enabled") return Flag(c.enabled);
    if (p == "visible") return Flag(c.visible);
    if (p == "selected") return Flag(c.selectAll);
    if (p == "focused") return Flag(target.screen->focus == c.Key());
    if (p == "cell") {
        const StationTable& table = m_program->station.table;
        return std::to_string(table.currentRow) + "," + std::to_string(table.currentColumn);
    }
    if (p == "items") {
        std::string joined;
        for (const std::string& item : c.items) joined += (joined.empty() ? "" : "|") + item;
        return joined;
    }
    return "?" + p;
}

bool ScriptRunner::VarValue(const std::string& name, std::string& value) const {
    const Program& p = *m_program;
    if (name == "RunStep") {
        const Control* command = p.screens.frmAquire.Find("Command1");
        value = command ? command->text : "";
    } else if (name == "RunMode") {
        value = p.run.RunMode;
    } else if (name == "CurrentRow") {
        value = std::to_string(p.station.CurrentRow);
    } else if (name == "SampleCount") {
        value = std::to_string(p.station.SampleCount);
    } else if (name == "VialCounter") {
        value = std::to_string(p.station.VialCounter);
    } else if (name == "ProcNumber") {
        value = p.station.ProcNumber;
    } else if (name == "ReadCount") {
        value = std::to_string(p.reader.ReadCount);
    } else if (name == "RunBlank") {
        value = p.run.RunBlank;
    } else if (name == "EndBlankValue") {
        value = p.run.EndBlankValue;
    } else if (name == "AwaitingRa") {
        value = Flag(p.run.AwaitingRa);
    } else if (name == "RaAboveRbAllowed") {
        value = Flag(p.run.RaAboveRbAllowed);
    } else if (name == "LabOrCalRun") {
        value = Flag(p.run.LabOrCalRun);
    } else if (name == "ChartColour") {
        const Rgb& c = p.run.ChartColour;
        value = std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
    } else if (name == "LogStamp") {
        value = p.run.LogStamp;
    } else if (name == "DataPath") {
        value = p.shared.DataPath;
    } else if (name == "CruiseCode") {
        value = p.shared.CruiseCode;
    } else if (name == "FiltrationDate") {
        value = p.shared.FiltrationDate;
    } else if (name == "FiltrationTime") {
        value = p.shared.FiltrationTime;
    } else if (name == "TubeNum") {
        value = p.shared.TubeNum;
    } else if (name == "LoginSucceeded") {
        value = Flag(p.shared.LoginSucceeded);
    } else if (name == "CastType") {
        value = p.station.CastType;
    } else if (name == "BaseFilePath") {
        value = p.station.BaseFilePath;
    } else if (name == "ReadingLog") {
        value = p.station.ReadingLog;
    } else if (name == "ReadingLogBackup") {
        value = p.station.ReadingLogBackup;
    } else if (name == "BackupResultLog") {
        value = p.station.BackupResultLog;
    } else if (name == "SavedRb") {
        value = std::to_string(p.run.SavedRb);
    } else if (name == "LogTimer") {
        value = Flag(m_host->LogTimerRunning());
    } else if (name == "PortOpen") {
        value = Flag(m_host->SerialIsOpen());
    } else if (name.rfind("Config(", 0) == 0 && name.back() == ')') {
        int n = 0;
        if (!ParseInt(name.substr(7, name.size() - 8), n) || n < 0 || n >= kConfigLines) return false;
        value = p.configuration.lines[static_cast<std::size_t>(n)];
    } else {
        return false;
    }
    return true;
}

int ScriptRunner::Count(const std::vector<ScriptToken>& tokens, std::size_t at) {
    if (tokens.size() <= at) return 1;
    int count = 0;
    if (!ParseInt(tokens[at].text, count) || count < 0) {
        Fail("bad count " + tokens[at].raw);
        return 0;
    }
    return count;
}

void ScriptRunner::CommandAnswer(const std::vector<ScriptToken>& tokens) {
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (const auto answer = AnswerOf(tokens[i].text))
            m_host->QueueAnswer(*answer);
        else
            Fail("unknown answer " + tokens[i].raw);
    }
}

void ScriptRunner::CommandChoose(const std::vector<ScriptToken>& tokens) {
    if (tokens.size() != 2) return Fail("choose needs \"PATH\" or cancel");
    if (!tokens[1].quoted && tokens[1].text == "cancel")
        m_host->QueueFile("");
    else
        m_host->QueueFile(tokens[1].text);
}

void ScriptRunner::CommandClock(const std::vector<ScriptToken>& tokens) {
    if (tokens.size() != 2) return Fail("clock needs a date and time");
    const auto time = ParseDateTime(tokens[1].text);
    if (!time) return Fail("bad date and time " + tokens[1].raw);
    m_host->SetClock(*time);
}

void ScriptRunner::CommandClick(const std::vector<ScriptToken>& tokens, bool doubleClick) {
    if (tokens.size() != 2) return Fail(tokens[0].text + " needs one control");
    Target target;
    if (!Resolve(tokens[1], target) || !target.control) return;
    if (target.row >= 0) {
        m_program->station.table.SetCurrentCell(target.row, target.column);
        target.screen->SetFocus(*target.control);
    }
    if (doubleClick)
        DblClick(*m_program, *target.screen, *target.control);
    else
        Click(*m_program, *target.screen, *target.control);
}

void ScriptRunner::CommandKey(const std::vector<ScriptToken>& tokens) {
    Screen* screen = nullptr;
    std::string key;
    if (tokens.size() == 2) {
        screen = m_program->screens.ByName(m_host->LastShownForm());
        key = tokens[1].text;
    } else if (tokens.size() == 3) {
        screen = m_program->screens.ByName(tokens[1].text);
        key = tokens[2].text;
        if (!screen) return Fail("unknown form " + tokens[1].text);
    } else {
        return Fail("key needs a key");
    }
    if (!screen) return Fail("no form is shown");
    static const std::vector<std::string> kNamed = {
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Space", "Enter", "Escape", "Backspace"};
    bool known = key.size() == 1;
    for (const std::string& named : kNamed) known = known || key == named;
    if (!known) return Fail("unknown key " + key);
    KeyPress(*m_program, *screen, key == " " ? "Space" : key);
}

void ScriptRunner::CommandType(const std::vector<ScriptToken>& tokens) {
    if (tokens.size() != 3) return Fail("type needs a control and a text");
    Target target;
    if (!Resolve(tokens[1], target) || !target.control) return;
    if (target.row >= 0) {
        m_program->station.table.SetCell(target.row, target.column, tokens[2].text);
        return;
    }
    TypeText(*m_program, *target.screen, *target.control, tokens[2].text);
}

void ScriptRunner::CommandFocus(const std::vector<ScriptToken>& tokens, bool entering) {
    if (tokens.size() != 2) return Fail(tokens[0].text + " needs one control");
    Target target;
    if (!Resolve(tokens[1], target) || !target.control) return;
    if (entering)
        EnterControl(*m_program, *target.screen, *target.control);
    else
        LeaveControl(*m_program, *target.screen, *target.control);
}

void ScriptRunner::CommandCell(const std::vector<ScriptToken>& tokens) {
    int row = 0;
    int column = 0;
    if (tokens.size() != 3 || !ParseInt(tokens[1].text, row) || !ParseInt(tokens[2].text, column))
        return Fail("cell needs ROW COL");
    Control* grid = m_program->screens.frmAquire.Find("datalog");
    if (!grid) return Fail("no control frmAquire.datalog (not built yet)");
    if (!m_program->station.table.SetCurrentCell(row, column))
        return Fail("no cell " + tokens[1].text + "," + tokens[2].text);
    m_program->screens.frmAquire.SetFocus(*grid);
}

void ScriptRunner::CommandSerial(const std::vector<ScriptToken>& tokens) {
    if (tokens.size() != 2) return Fail("serial needs a text");
    m_host->Arrive(tokens[1].text);
}

void ScriptRunner::CommandPass(const std::vector<ScriptToken>& tokens) {
    const int count = Count(tokens, 1);
    for (int i = 0; i < count && !m_host->QuitRequested(); ++i) RunPass(*m_program);
}

void ScriptRunner::CommandTick(const std::vector<ScriptToken>& tokens) {
    const int count = Count(tokens, 1);
    for (int i = 0; i < count && !m_host->QuitRequested(); ++i) {
        m_host->AdvanceClock(m_host->LogIntervalMs());
        if (m_host->LogTimerRunning()) WriteLogLine(*m_program);
    }
}

void ScriptRunner::CommandExpect(const std::vector<ScriptToken>& tokens) {
    std::string actual;
    std::string what;
    std::string wanted;
    if (tokens.size() == 4 && tokens[1].text == "var") {
        what = tokens[2].text;
        wanted = tokens[3].text;
        if (!VarValue(what, actual)) return Fail("unknown variable " + what);
    } else if (tokens.size() == 3) {
        Target target;
        if (!Resolve(tokens[1], target)) return;
        what = tokens[1].raw;
        wanted = tokens[2].text;
        actual = ValueOf(target);
    } else {
        return Fail("expect needs a control or var NAME, and a text");
    }
    if (actual != wanted)
        Fail("expected " + what + " " + QuoteForTranscript(wanted) + " but it shows " +
             QuoteForTranscript(actual));
}

void ScriptRunner::CommandShow(const std::vector<ScriptToken>& tokens) {
    if (tokens.size() == 3 && tokens[1].text == "file") {
        const auto lines = m_program->files.ReadLines(tokens[2].text);
        if (!lines) return Write("show file " + QuoteForTranscript(tokens[2].text) + " = none");
        for (std::size_t i = 0; i < lines->size(); ++i)
            Write("show file " + QuoteForTranscript(tokens[2].text) + " " + std::to_string(i + 1) + " = " +
                  QuoteForTranscript((*lines)[i]));
        return;
    }
    if (tokens.size() == 3 && tokens[1].text == "var") {
        std::string value;
        if (!VarValue(tokens[2].text, value)) return Fail("unknown variable " + tokens[2].text);
        return Write("show var " + tokens[2].text + " = " + QuoteForTranscript(value));
    }
    if (tokens.size() != 2) return Fail("show needs a control or var NAME");
    Target target;
    if (!Resolve(tokens[1], target)) return;
    Write("show " + tokens[1].raw + " = " + QuoteForTranscript(ValueOf(target)));
}

void ScriptRunner::CommandPort(const std::vector<ScriptToken>& tokens) {
    if (tokens.size() != 2) return Fail("port needs fail, ok or unplug");
    const std::string& word = tokens[1].text;
    if (word == "fail")
        m_host->SetPortFails(true);
    else if (word == "ok")
        m_host->SetPortFails(false);
    else if (word == "unplug")
        m_host->Unplug();
    else
        Fail("unknown port state " + word);
}

void ScriptRunner::CommandDisk(const std::vector<ScriptToken>& tokens) {
    int first = 0;
    int count = 1;
    if (tokens.size() == 2 && tokens[1].text == "ok") return m_calls->Heal();
    if (tokens.size() >= 3 && tokens.size() <= 4 && tokens[1].text == "fail" &&
        ParseInt(tokens[2].text, first) && first > 0 &&
        (tokens.size() == 3 || (ParseInt(tokens[3].text, count) && count > 0)))
        return m_calls->FailWrites(first, count);
    Fail("disk needs ok, or fail N [COUNT]");
}

int RunScriptFile(const std::string& scriptPath, const PathMapper& mapper, std::ostream& transcript) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        transcript << "FAIL line 0: cannot read the script " << scriptPath << '\n';
        return 2;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    // A script saved by an editor that marks UTF-8 starts with the mark: it is no part of the command.
    if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
    ScriptRunner runner(transcript, mapper);
    return runner.Run(lines);
}

}  // namespace tavo
