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
    controls.push_back(std::move(control));
    m_index[key] = controls.size() - 1;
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
    return found == m_index.end() ? nullptr : &controls[found->second];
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
    return const_cast<Screen*>(this)->At(name, index);
}

Control* Screen::FindByText(std::string_view text) {
    const std::string wanted = Trim(text);
    for (Control& control : controls)
        if (control.kind != ControlKind::Label && control.kind != ControlKind::TextBox &&
            control.kind != ControlKind::ComboBox && Trim(control.text) == wanted)
            return &control;
    for (Control& control : controls)
        if (!control.label.empty() && Trim(control.label) == wanted) return &control;
    for (Control& control : controls)
        if (control.kind == ControlKind::Label && Trim(control.text) == wanted) return &control;
    return nullptr;
}

Control* Screen::Focused() {
    const auto found = m_index.find(focus);
    return found == m_index.end() ? nullptr : &controls[found->second];
}

void Screen::Clear() {
    m_dropped.push_back(std::move(controls));
    controls.clear();
    m_index.clear();
    focus.clear();
}

void SelectOption(Screen& screen, Control& option) {
    for (Control& other : screen.controls)
        if (other.kind == ControlKind::Option && other.name == option.name && other.parent == option.parent)
            other.checked = false;
    option.checked = true;
}

}  // namespace tavo
