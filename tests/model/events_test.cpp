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

}  // namespace
}  // namespace tavo
