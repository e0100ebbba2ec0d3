#include "model/Events.h"

#include "common/Text.h"

namespace tavo {
namespace {

bool IsBox(const Control& control) {
    return control.kind == ControlKind::TextBox || control.kind == ControlKind::ComboBox;
}

bool IsOneLineBox(const Control& control) {
    return (control.kind == ControlKind::TextBox && !control.multiLine) ||
           control.kind == ControlKind::ComboBox;
}

// The box as the analyst knows it: its label without the accelerator mark and colon, else its name.
std::string BoxName(const Control& control) {
    std::string name = ReplaceAll(control.label, "&", "");
    while (!name.empty() && (name.back() == ':' || name.back() == '=' || name.back() == ' ')) name.pop_back();
    name = Trim(name);
    return name.empty() ? control.Key() : name;
}

void RefuseControlCharacters(Program& program, const Control& control) {
    const std::string name = BoxName(control);
    Ask(program,
        name +
            " takes one line of text: a line break or other control character cannot be part of it. It keeps "
            "\"" +
            control.text + "\".",
        name, Buttons::OK, Icon::Warning);
}

void ChangeFocus(Program& program, Screen& screen, Control& control) {
    Control* previous = screen.Focused();
    if (previous == &control) return;
    if (previous && IsBox(*previous) && screen.handlers.leave) screen.handlers.leave(program, *previous);
    screen.SetFocus(control);
}

// A handler may rebuild a screen, its own included, while it holds one of its controls: the
// controls dropped by a rebuild are freed only once the outermost event has been handled.
class EventScope {
public:
    explicit EventScope(Program& program) : m_program(program) { ++m_program.eventDepth; }
    ~EventScope() {
        if (--m_program.eventDepth == 0) m_program.screens.ReleaseDropped();
    }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

private:
    Program& m_program;
};

}  // namespace

void Click(Program& program, Screen& screen, Control& control) {
    const EventScope scope(program);
    screen.Touch(control);  // a handler of it may change it
    if (!control.enabled || !control.visible) return;
    if (control.kind == ControlKind::Option) SelectOption(screen, control);
    if (control.kind == ControlKind::CheckBox) control.checked = !control.checked;
    if (control.kind != ControlKind::Label && control.kind != ControlKind::StatusPanel &&
        control.kind != ControlKind::TabPage)
        ChangeFocus(program, screen, control);
    if (control.kind == ControlKind::TabPage) {
        for (Control& page : screen.controls)
            if (page.kind == ControlKind::TabPage && page.parent == control.parent && page.checked) {
                page.checked = false;
                screen.Touch(page);
            }
        control.checked = true;
        screen.Touch(control);
    }
    if (screen.handlers.click) screen.handlers.click(program, control);
}

void DblClick(Program& program, Screen& screen, Control& control) {
    const EventScope scope(program);
    screen.Touch(control);  // a handler of it may change it
    if (!control.enabled || !control.visible) return;
    if (control.kind == ControlKind::Option) SelectOption(screen, control);
    if (screen.handlers.dblClick) screen.handlers.dblClick(program, control);
}

void KeyPress(Program& program, Screen& screen, const std::string& key) {
    const EventScope scope(program);
    if (screen.handlers.key && screen.handlers.key(program, key)) return;
    if (program.ended) return;
    Control* focused = screen.Focused();
    // As on any Windows dialog, Enter presses the focused button before the default one.
    if (key == "Enter" && focused && focused->kind == ControlKind::Button && focused->enabled) {
        Click(program, screen, *focused);
        return;
    }
    if (key == "Enter" && !screen.defaultButton.empty()) {
        if (Control* button = screen.Find(screen.defaultButton)) Click(program, screen, *button);
        return;
    }
    if (key == "Escape" && !screen.cancelButton.empty()) {
        if (Control* button = screen.Find(screen.cancelButton)) Click(program, screen, *button);
        return;
    }
    if (!focused || !focused->enabled) return;
    switch (focused->kind) {
        case ControlKind::Button:
        case ControlKind::Option:
        case ControlKind::CheckBox:
            if (key == "Space") Click(program, screen, *focused);
            break;
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
            if (focused->readOnly) break;
            if (key == "Backspace") {
                if (!focused->text.empty()) focused->text.pop_back();
            } else if (key == "Space") {
                focused->text += ' ';
            } else if (key.size() == 1 && !HasControlCharacter(key)) {
                if (focused->selectAll) focused->text.clear();
                focused->text += key;
            } else {
                break;
            }
            focused->selectAll = false;
            if (screen.handlers.changed) screen.handlers.changed(program, *focused);
            break;
        default:
            break;
    }
}

void TypeText(Program& program, Screen& screen, Control& control, const std::string& text) {
    const EventScope scope(program);
    screen.Touch(control);  // a handler of it may change it
    if (!control.enabled) return;
    if (IsOneLineBox(control) && HasControlCharacter(text)) {
        if (control.refusesControlCharacters) return RefuseControlCharacters(program, control);
        control.text = BlankControlCharacters(text);
    } else {
        control.text = text;
    }
    control.selectAll = false;
    if (screen.handlers.changed) screen.handlers.changed(program, control);
}

void EnterControl(Program& program, Screen& screen, Control& control) {
    const EventScope scope(program);
    screen.Touch(control);  // a handler of it may change it
    if (!control.enabled) return;
    ChangeFocus(program, screen, control);
    if (screen.handlers.enter) screen.handlers.enter(program, control);
}

void LeaveControl(Program& program, Screen& screen, Control& control) {
    const EventScope scope(program);
    screen.Touch(control);  // a handler of it may change it
    if (screen.focus == control.Key()) screen.focus.clear();
    if (screen.handlers.leave) screen.handlers.leave(program, control);
}

}  // namespace tavo
