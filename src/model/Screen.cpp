#include "model/Screen.h"

#include <cstdio>
#include <cstdlib>

#include "common/Text.h"

namespace tavo {
namespace {

std::string KeyOf(std::string_view name, int index) {
    std::string key(name);
    if (index >= 0) key += "(" + std::to_string(index) + ")";
    return key;
}

}  // namespace

std::string Control::Key() const {
    return KeyOf(name, index);
}

Control& Screen::Add(Control control) {
    const std::string key = control.Key();
    control.changes.stamped = false;  // a copy may have been written since its stamp
    controls.push_back(std::move(control));
    m_index[key] = controls.size() - 1;
    changes.Bump();
    return controls.back();
}

Control& Screen::Add(ControlKind kind, std::string name, int index, std::string text) {
    Control control;
    control.kind = kind;
    control.name = std::move(name);
    control.index = index;
    control.text = std::move(text);
    return Add(std::move(control));
}

Control* Screen::Find(std::string_view name, int index) {
    const auto found = m_index.find(KeyOf(name, index));
    if (found == m_index.end()) return nullptr;
    Control& control = controls[found->second];
    Touch(control);
    return &control;
}

const Control* Screen::Find(std::string_view name, int index) const {
    const auto found = m_index.find(KeyOf(name, index));
    return found == m_index.end() ? nullptr : &controls[found->second];
}

Control& Screen::At(std::string_view name, int index) {
    if (Control* control = Find(name, index)) return *control;
    std::fprintf(stderr, "tavo: the screen %s has no control %s\n", this->name.c_str(),
                 KeyOf(name, index).c_str());
    std::abort();
}

const Control& Screen::At(std::string_view name, int index) const {
    if (const Control* control = Find(name, index)) return *control;
    std::fprintf(stderr, "tavo: the screen %s has no control %s\n", this->name.c_str(),
                 KeyOf(name, index).c_str());
    std::abort();
}

Control* Screen::FindByText(std::string_view text) {
    const std::string wanted = Trim(text);
    Control* found = nullptr;
    for (Control& control : controls)
        if (control.kind != ControlKind::Label && control.kind != ControlKind::TextBox &&
            control.kind != ControlKind::ComboBox && Trim(control.text) == wanted) {
            found = &control;
            break;
        }
    for (Control& control : controls)
        if (!found && !control.label.empty() && Trim(control.label) == wanted) found = &control;
    for (Control& control : controls)
        if (!found && control.kind == ControlKind::Label && Trim(control.text) == wanted) found = &control;
    if (found) Touch(*found);
    return found;
}

Control* Screen::Focused() {
    const auto found = m_index.find(focus);
    if (found == m_index.end()) return nullptr;
    Control& control = controls[found->second];
    Touch(control);
    return &control;
}

void Screen::Clear() {
    m_dropped.push_back(std::move(controls));
    controls.clear();
    m_index.clear();
    focus.clear();
    changes.Bump();
}

void SelectOption(Screen& screen, Control& option) {
    for (Control& other : screen.controls)
        if (other.kind == ControlKind::Option && other.name == option.name && other.parent == option.parent &&
            other.checked) {
            other.checked = false;
            screen.Touch(other);
        }
    option.checked = true;
    screen.Touch(option);
}

}  // namespace tavo
