#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/Events.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

// A handler that rebuilds the screen it was delivered on, then goes on with the control it was
// handed: the control stays readable until the event is over, and the screen is the new one.
std::string g_seen;

void Rebuild(Screen& screen) {
    screen.Clear();
    screen.Add(ControlKind::TextBox, "txtBox").text = "new";
    screen.Add(ControlKind::Button, "cmdGo", -1, "Go (new)");
    screen.defaultButton = "cmdGo";
}

void RebuildThenRead(Program& program, Control& control) {
    Rebuild(program.screens.frmRemarks);
    g_seen = control.name + " " + control.text;
}

TEST(Events, AHandlerThatRebuildsItsScreenKeepsTheControlItWasHanded) {
    const struct {
        const char* what;
        std::function<void(Program&, Screen&)> deliver;
        std::string seen;
    } cases[] = {
        {"click", [](Program& p, Screen& s) { Click(p, s, s.At("cmdGo")); }, "cmdGo Go"},
        {"double click", [](Program& p, Screen& s) { DblClick(p, s, s.At("cmdGo")); }, "cmdGo Go"},
        {"Enter on the default button", [](Program& p, Screen& s) { KeyPress(p, s, "Enter"); }, "cmdGo Go"},
        {"typing", [](Program& p, Screen& s) { TypeText(p, s, s.At("txtBox"), "typed"); }, "txtBox typed"},
        {"entering", [](Program& p, Screen& s) { EnterControl(p, s, s.At("txtBox")); }, "txtBox old"},
        {"leaving", [](Program& p, Screen& s) { LeaveControl(p, s, s.At("txtBox")); }, "txtBox old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestProgram t;
        Screen& screen = t.program.screens.frmRemarks;
        screen.Clear();
        screen.Add(ControlKind::TextBox, "txtBox").text = "old";
        screen.Add(ControlKind::Button, "cmdGo", -1, "Go");
        screen.defaultButton = "cmdGo";
        screen.handlers = ScreenHandlers{};
        screen.handlers.click = &RebuildThenRead;
        screen.handlers.dblClick = &RebuildThenRead;
        screen.handlers.changed = &RebuildThenRead;
        screen.handlers.enter = &RebuildThenRead;
        screen.handlers.leave = &RebuildThenRead;
        g_seen.clear();
        c.deliver(t.program, screen);
        EXPECT_EQ(g_seen, c.seen);
        EXPECT_EQ(screen.At("txtBox").text, "new");
        EXPECT_EQ(screen.At("cmdGo").text, "Go (new)");
    }
}

int g_changes = 0;
void CountChange(Program&, Control&) {
    ++g_changes;
}

// A pasted line break or control byte never reaches text bound for one line of a file: a free-text
// box takes it as blanks, a box whose text names files or holds a number refuses it by name.
TEST(Events, ControlCharactersTypedIntoAOneLineBoxBecomeBlanksOrAreRefused) {
    test::TestProgram t;
    Screen& screen = t.program.screens.frmRemarks;
    screen.Clear();
    Control& ship = screen.Add(ControlKind::TextBox, "txtShip");
    ship.label = "Ship:";
    Control& initials = screen.Add(ControlKind::ComboBox, "Combo1");
    Control& path = screen.Add(ControlKind::TextBox, "txtPath", -1, "Q:\\chl\\");
    path.label = "Data Output Path:";
    path.refusesControlCharacters = true;
    Control& remarks = screen.Add(ControlKind::TextBox, "txtRemarks");
    remarks.multiLine = true;
    screen.handlers = ScreenHandlers{};
    screen.handlers.changed = &CountChange;
    g_changes = 0;

    TypeText(t.program, screen, ship, "Sea\r\nLark");
    TypeText(t.program, screen, initials, "TQA\x1b");
    EXPECT_EQ(ship.text, "Sea  Lark");
    EXPECT_EQ(initials.text, "TQA ");
    EXPECT_EQ(g_changes, 2);
    EXPECT_TRUE(t.host.messages.empty());

    TypeText(t.program, screen, path, "Q:\\chl\r\n\\");
    EXPECT_EQ(path.text, "Q:\\chl\\");
    EXPECT_EQ(g_changes, 2) << "a refused text is no change";
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0].title, "Data Output Path");
    EXPECT_EQ(t.host.messages[0].text,
              "Data Output Path takes one line of text: a line break or other control character cannot be "
              "part of it. It keeps \"Q:\\chl\\\".");

    TypeText(t.program, screen, remarks, "two\r\nlines");
    EXPECT_EQ(remarks.text, "two\r\nlines") << "the remarks box keeps its lines until stored";

    screen.SetFocus(ship);
    KeyPress(t.program, screen, "\x0c");
    EXPECT_EQ(ship.text, "Sea  Lark");
}

}  // namespace
}  // namespace tavo
