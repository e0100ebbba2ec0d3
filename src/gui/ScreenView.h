#pragma once

#include <QHash>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Screen.h"

class QAction;
class QLabel;
class QTabWidget;
class QGridLayout;
class QVBoxLayout;

namespace tavo {

class GuiHost;
struct Program;

// The widgets of one control and what they show now, so a refresh touches only what changed.
struct ControlView {
    std::string name;
    int index = -1;
    ControlKind kind = ControlKind::Label;
    std::string parent;
    QWidget* widget = nullptr;
    QLabel* label = nullptr;     // boxes: the label next to it
    QTabWidget* tabs = nullptr;  // tab pages: the tab box they belong to
    QAction* action = nullptr;   // menu items
    bool placed = false;
    bool fresh = true;  // nothing shown yet
    Control shown;

    std::string Key() const { return shown.Key(); }
};

// How the generic arrangement lays out a container's controls.
struct LayoutStyle {
    bool boxesInRow = false;  // consecutive boxes side by side, each under its label
    int buttonsPerRow = 6;
};

// A window built from its screen model: one widget per control by kind, user events forwarded
// to the model's handlers (src/app/Events.h), and every widget refreshed from the model after
// each handled event. Views of particular screens place the widgets themselves (Arrange).
class ScreenView : public QWidget {
public:
    ScreenView(GuiHost& host, Program& program, Screen& screen, Qt::WindowFlags flags);
    ~ScreenView() override;

    Screen& Model() { return m_screen; }
    // Rebuilds when the model's set of controls changed, then shows what the model holds. After an
    // event every widget looks again (a handler may have put back what the analyst typed);
    // onlyChanged passes over the controls the model holds as they were last shown.
    void Sync(bool onlyChanged = false);
    QWidget* WidgetOf(std::string_view name, int index = -1) const;
    // Lays a hidden window out for the texts it shows now, so it appears at its full size
    // (the widgets of a window never shown do not pass their new sizes up by themselves).
    void Settle();
    // A key seen before the focused widget: true when the screen took it.
    bool HandleKey(QWidget* focus, const std::string& key);
    // Moves a hidden window to where it opens; by default where it stood, or where the system
    // puts it the first time.
    virtual void PlaceOnScreen();
    // Where the window stood when the program last hid it (empty before that).
    const std::optional<QPoint>& StoodAt() const { return m_stoodAt; }

protected:
    // Places the widgets into body; the generic form handles every control not yet placed.
    virtual void Arrange(QWidget* body);
    virtual LayoutStyle Style() const { return {}; }
    // The control the analyst watches: after a change of the models it goes to the screen at
    // once, painted ahead of the rest of the window (nullptr: none).
    virtual const char* FirstShown() const { return nullptr; }

    ControlView* Find(std::string_view name, int index = -1);
    // The control's widget, with its label in front when it has one, marked as placed.
    QWidget* Take(std::string_view name, int index = -1);
    QLabel* TakeLabel(std::string_view name, int index = -1);
    // Lays out every unplaced control that sits in parentKey ("" for the window).
    void ArrangeContainer(QWidget* container, const std::string& parentKey, const LayoutStyle& style);
    void ArrangeInto(QGridLayout* grid, int& row, const std::string& parentKey, const LayoutStyle& style);
    QWidget* Body() const { return m_body; }

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    GuiHost& m_host;
    Program& m_program;
    Screen& m_screen;

private:
    void Build();
    void CreateWidgets(QWidget* body);
    void CreateWidget(ControlView& view, const Control& control, QWidget* body);
    void Connect(ControlView& view);
    void Watch(QWidget* widget, ControlView& view);
    void BuildBars(QVBoxLayout* outer);
    void RefreshView(ControlView& view, const Control& control);
    void RefreshCommon(ControlView& view, const Control& control);
    void RefreshFocus();
    void ShowFirst();
    std::uint64_t Shape() const;
    // Runs an event of this screen on its control, looked up again by name and index.
    void Forward(const ControlView& view, void (*event)(Program&, Screen&, Control&));
    // withWindow: the focus came with the window's activation, not by a move inside it.
    void ForwardFocus(ControlView& view, bool in, bool withWindow);
    ControlView* ViewOf(const QObject* object);

    std::vector<std::unique_ptr<ControlView>> m_views;
    QHash<const QObject*, ControlView*> m_byObject;
    QWidget* m_body = nullptr;
    std::uint64_t m_shape = 0;
    std::string m_shownDefaultButton;
    std::string m_appliedFocus;
    bool m_refreshing = false;
    std::optional<QPoint> m_stoodAt;
};

}  // namespace tavo
