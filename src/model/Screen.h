#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavo {

struct Program;
struct Control;

enum class ControlKind {
    Label,
    TextBox,
    Button,
    Option,
    CheckBox,
    ComboBox,
    Frame,
    TabPage,
    StatusPanel,
    Canvas,
    Grid,
    MenuItem
};

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Where a window puts a control, in pixels inside its parent.
struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

// How often a part of the models was handed out for writing, and the stamp of its contents
// when it was last taken (see model/ModelStamp.h). Equal counts: the part is as it was then.
// No part of what is shown: any two compare equal.
struct ChangeCount {
    std::uint64_t count = 0;
    mutable std::uint64_t stampedAt = 0;  // count when stamp was taken
    mutable std::uint64_t stamp = 0;
    mutable bool stamped = false;

    void Bump() { ++count; }
    friend bool operator==(const ChangeCount&, const ChangeCount&) { return true; }
};

// One control of a screen as plain data; the windows draw it, the scenario runner reads it.
// Its fields are written through the screen's accessors, which count the change (`changes`);
// code that writes controls found another way bumps them itself.
struct Control {
    std::string name;
    int index = -1;  // -1: not part of a control array
    ControlKind kind = ControlKind::Label;
    std::string text;   // caption of buttons, options, check boxes, frames and labels; text of boxes
    std::string label;  // the label shown next to a box
    std::string toolTip;
    std::string labelToolTip;
    bool enabled = true;
    bool visible = true;
    bool checked = false;  // check boxes, options; for tab pages: the page shown
    bool readOnly = false;
    bool multiLine = false;
    // A one-line box whose text names files or holds a number refuses a pasted control character;
    // any other one-line box takes it as a blank.
    bool refusesControlCharacters = false;
    bool bold = false;
    bool selectAll = false;  // the whole text is selected, ready for retyping
    int fontSize = 0;        // 0: the window's default
    bool hasForeground = false;
    Rgb foreground;
    bool hasBackground = false;
    Rgb background;
    std::vector<std::string> items;  // drop-down list entries
    std::string parent;              // name of the frame or tab page it sits in ("" for the window)
    Geometry geometry;
    ChangeCount changes;

    std::string Key() const;  // "Name" or "Name(i)"
    friend bool operator==(const Control&, const Control&) = default;
};

// Handlers a screen forwards its events to; any may be empty.
struct ScreenHandlers {
    void (*click)(Program&, Control&) = nullptr;
    void (*dblClick)(Program&, Control&) = nullptr;
    bool (*key)(Program&,
                const std::string& key) = nullptr;  // screen-level, before the focused control; true consumes
    void (*changed)(Program&, Control&) = nullptr;  // text typed into a box
    void (*enter)(Program&, Control&) = nullptr;    // a box gets the focus
    void (*leave)(Program&, Control&) = nullptr;    // a box loses the focus
};

// A window as data: its controls and the handlers of its events. Every accessor that hands out a
// control for writing counts a change of it and of the screen.
struct Screen {
    std::string name;
    std::string caption;
    bool loaded = false;
    bool visible = false;
    bool modal = false;
    int width = 0;
    int height = 0;
    Rgb background{0xE0, 0xE0, 0xE0};
    bool hasBackground = false;
    std::string focus;          // Key() of the focused control
    std::string defaultButton;  // pressed by Enter
    std::string cancelButton;   // pressed by Escape
    ScreenHandlers handlers;
    std::deque<Control> controls;  // stable addresses; write through the accessors
    ChangeCount changes;           // of any control (the screen's own fields are stamped always)

    Control& Add(Control control);
    // The common case: a control of a kind, name, index and text; the rest is set on the result.
    Control& Add(ControlKind kind, std::string name, int index = -1, std::string text = {});
    Control* Find(std::string_view name, int index = -1);
    const Control* Find(std::string_view name, int index = -1) const;
    // The control must exist: a missing one is a fault of the program, reported and fatal.
    Control& At(std::string_view name, int index = -1);
    const Control& At(std::string_view name, int index = -1) const;
    // By caption or by the label next to it, compared without leading and trailing blanks.
    Control* FindByText(std::string_view text);
    Control* Focused();
    void SetFocus(const Control& control) { focus = control.Key(); }
    // A control written without an accessor (a loop over `controls`).
    void Touch(Control& control) {
        control.changes.Bump();
        changes.Bump();
    }
    // Empties the screen for a rebuild. The controls dropped stay in memory until
    // ReleaseDropped, so a handler that rebuilds its own screen never holds a dangling control
    // (the events call it once the outermost handler has returned).
    void Clear();
    void ReleaseDropped() { m_dropped.clear(); }

private:
    std::unordered_map<std::string, std::size_t> m_index;
    std::vector<std::deque<Control>> m_dropped;  // whole deques: the controls keep their addresses
};

// Selects an option of a control array as the program does (no click handler runs).
void SelectOption(Screen& screen, Control& option);

}  // namespace tavo
