#include "gui/ScreenView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <map>

#include "common/Text.h"
#include "gui/ChartCanvas.h"
#include "gui/FrameBox.h"
#include "gui/GuiHost.h"
#include "gui/KeyNames.h"
#include "gui/PanelCacheStyle.h"
#include "gui/QtText.h"
#include "gui/StationGrid.h"
#include "model/Events.h"
#include "model/Program.h"

namespace tavo {
namespace {

constexpr qsizetype kLongLabel = 80;  // characters

bool IsBox(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox;
}
bool IsButton(ControlKind kind) {
    return kind == ControlKind::Button;
}

bool IsPressable(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::Option || kind == ControlKind::CheckBox;
}

bool InWindowBars(ControlKind kind) {
    return kind == ControlKind::StatusPanel || kind == ControlKind::MenuItem;
}

QLabel* NewLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetRole(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}  // namespace

ScreenView::ScreenView(GuiHost& host, Program& program, Screen& screen, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), m_host(host), m_program(program), m_screen(screen) {
    setObjectName(QString::fromStdString(screen.name));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSizeConstraint(QLayout::SetFixedSize);  // the windows keep the size their contents need
}

ScreenView::~ScreenView() = default;

// The controls' names, kinds and places, in order: what the widgets were built from.
std::uint64_t ScreenView::Shape() const {
    std::uint64_t shape = m_screen.controls.size();
    const auto mix = [&shape](std::size_t value) { shape = (shape ^ value) * 0x100000001B3ull; };
    for (const Control& control : m_screen.controls) {
        mix(std::hash<std::string>{}(control.name));
        mix(static_cast<std::size_t>(control.index) << 8 | static_cast<std::size_t>(control.kind));
        mix(std::hash<std::string>{}(control.parent));
    }
    return shape;
}

void ScreenView::Build() {
    m_shape = Shape();
    if (m_body) {
        // The old widgets may be in the middle of delivering the event that changed the screen.
        layout()->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_views.clear();
    m_byObject.clear();
    m_appliedFocus.clear();
    m_body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    layout()->addWidget(m_body);
    CreateWidgets(m_body);

    auto* content = new QWidget(m_body);
    auto* contentLayout = new QVBoxLayout(content);
    auto* arranged = new QWidget(content);
    contentLayout->addWidget(arranged);
    Arrange(arranged);
    bool leftovers = false;
    for (const auto& view : m_views) leftovers = leftovers || (!view->placed && !InWindowBars(view->kind));
    if (leftovers) {
        // Controls the arrangement does not know yet still show, below the rest.
        auto* extra = new QWidget(content);
        auto* grid = new QGridLayout(extra);
        int row = 0;
        ArrangeInto(grid, row, "\x01", Style());
        contentLayout->addWidget(extra);
    }
    bodyLayout->addWidget(content);
    BuildBars(bodyLayout);
    m_body->show();
}

void ScreenView::CreateWidgets(QWidget* body) {
    std::map<std::string, QTabWidget*> tabBoxes;
    for (const Control& control : m_screen.controls) {
        auto view = std::make_unique<ControlView>();
        view->name = control.name;
        view->index = control.index;
        view->kind = control.kind;
        view->parent = control.parent;
        view->shown = control;
        if (control.kind == ControlKind::TabPage) {
            QTabWidget*& tabs = tabBoxes[control.name + "|" + control.parent];
            if (!tabs) {
                tabs = new QTabWidget(body);
                tabs->setObjectName(QString::fromStdString(control.name));
                connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
                    if (m_refreshing) return;
                    QWidget* page = tabs->widget(index);
                    if (ControlView* pageView = ViewOf(page)) Forward(*pageView, &Click);
                });
            }
            view->tabs = tabs;
        }
        CreateWidget(*view, control, body);
        if (view->widget) view->widget->setObjectName(QString::fromStdString(control.Key()));
        if (view->label) view->label->setObjectName(QString::fromStdString(control.Key() + ".label"));
        Connect(*view);
        m_views.push_back(std::move(view));
    }
}

void ScreenView::CreateWidget(ControlView& view, const Control& control, QWidget* body) {
    switch (control.kind) {
        case ControlKind::Label:
            view.widget = NewLabel(body);
            break;
        case ControlKind::TextBox:
            if (control.multiLine) {
                auto* edit = new QPlainTextEdit(body);
                edit->setTabChangesFocus(true);
                // Long lines wrap at the box's width, as in the instruction box.
                edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                view.widget = edit;
            } else {
                view.widget = new QLineEdit(body);
                view.widget->setStyle(PanelCacheStyle::Shared());
            }
            view.label = NewLabel(body);
            break;
        case ControlKind::Button: {
            auto* button = new QPushButton(body);
            button->setAutoDefault(false);
            view.widget = button;
            break;
        }
        case ControlKind::Option: {
            auto* option = new QRadioButton(body);
            option->setAutoExclusive(false);  // the model clears the others of its array
            view.widget = option;
            break;
        }
        case ControlKind::CheckBox:
            view.widget = new QCheckBox(body);
            break;
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(body);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            view.widget = combo;
            view.label = NewLabel(body);
            break;
        }
        case ControlKind::Frame:
            view.widget = new FrameBox(body);
            view.widget->setStyle(PanelCacheStyle::Shared());
            break;
        case ControlKind::TabPage: {
            view.widget = new QWidget(view.tabs);
            view.tabs->addTab(view.widget, ToQt(control.text));
            break;
        }
        case ControlKind::StatusPanel: {
            QLabel* panel = NewLabel(body);
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Sunken);
            view.widget = panel;
            break;
        }
        case ControlKind::Canvas:
            view.widget = new ChartCanvas(m_program, m_host.ChartSurface(), body);
            break;
        case ControlKind::Grid:
            view.widget = new StationGrid(m_program, body);
            break;
        case ControlKind::MenuItem:
            view.action = new QAction(body);
            break;
    }
    if (view.label && view.widget) view.label->setBuddy(view.widget);
}

void ScreenView::Connect(ControlView& view) {
    ControlView* v = &view;
    switch (view.kind) {
        case ControlKind::Button:
        case ControlKind::Option:
        case ControlKind::CheckBox:
            connect(static_cast<QAbstractButton*>(view.widget), &QAbstractButton::clicked, this,
                    [this, v] { Forward(*v, &Click); });
            break;
        case ControlKind::TextBox:
            if (auto* line = qobject_cast<QLineEdit*>(view.widget)) {
                connect(line, &QLineEdit::textEdited, this, [this, v](const QString& text) {
                    const std::string typed = FromQt(text);
                    m_host.Dispatch([this, v, typed] {
                        if (Control* c = m_screen.Find(v->name, v->index))
                            TypeText(m_program, m_screen, *c, typed);
                    });
                });
            } else if (auto* edit = qobject_cast<QPlainTextEdit*>(view.widget)) {
                connect(edit, &QPlainTextEdit::textChanged, this, [this, v, edit] {
                    if (m_refreshing) return;
                    const std::string typed = FromQt(edit->toPlainText());
                    m_host.Dispatch([this, v, typed] {
                        if (Control* c = m_screen.Find(v->name, v->index))
                            TypeText(m_program, m_screen, *c, typed);
                    });
                });
                Watch(edit->viewport(), view);
            }
            break;
        case ControlKind::ComboBox: {
            auto* combo = static_cast<QComboBox*>(view.widget);
            const auto typed = [this, v](const QString& text) {
                const std::string chosen = FromQt(text);
                m_host.Dispatch([this, v, chosen] {
                    if (Control* c = m_screen.Find(v->name, v->index))
                        TypeText(m_program, m_screen, *c, chosen);
                });
            };
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, typed);
            connect(combo, &QComboBox::textActivated, this, typed);
            // The box completes typed text from its list after the edit: what it shows is what is used.
            connect(combo->lineEdit(), &QLineEdit::textChanged, this, [this, v, typed](const QString& text) {
                const Control* c = m_screen.Find(v->name, v->index);
                if (!m_refreshing && c && FromQt(text) != c->text) typed(text);
            });
            Watch(combo->lineEdit(), view);
            break;
        }
        case ControlKind::Grid: {
            auto* grid = static_cast<StationGrid*>(view.widget);
            const auto cell = [this, v](int row, int column, void (*event)(Program&, Screen&, Control&)) {
                m_host.Dispatch([this, v, row, column, event] {
                    Control* c = m_screen.Find(v->name, v->index);
                    if (!c) return;
                    m_program.station.table.SetCurrentCell(row, column);
                    m_screen.SetFocus(*c);
                    if (event) event(m_program, m_screen, *c);
                });
            };
            grid->onCurrent = [cell](int row, int column) { cell(row, column, nullptr); };
            grid->onClick = [cell](int row, int column) { cell(row, column, &Click); };
            grid->onDoubleClick = [cell](int row, int column) { cell(row, column, &DblClick); };
            Watch(grid->viewport(), view);
            break;
        }
        case ControlKind::MenuItem:
            connect(view.action, &QAction::triggered, this, [this, v] { Forward(*v, &Click); });
            return;
        default:
            break;
    }
    if (view.widget) Watch(view.widget, view);
}

void ScreenView::Watch(QWidget* widget, ControlView& view) {
    m_byObject.insert(widget, &view);
    widget->installEventFilter(this);
}

ControlView* ScreenView::ViewOf(const QObject* object) {
    for (; object; object = object->parent()) {
        if (ControlView* view = m_byObject.value(object, nullptr)) return view;
        if (object == this) break;
    }
    return nullptr;
}

void ScreenView::BuildBars(QVBoxLayout* outer) {
    QMenuBar* menu = nullptr;
    QStatusBar* status = nullptr;
    for (const auto& view : m_views) {
        if (view->kind == ControlKind::MenuItem) {
            if (!menu) menu = new QMenuBar(m_body);
            menu->addAction(view->action);
            view->placed = true;
        } else if (view->kind == ControlKind::StatusPanel) {
            if (!status) {
                status = new QStatusBar(m_body);
                status->setSizeGripEnabled(false);
            }
            status->addWidget(view->widget, 1);
            view->placed = true;
        }
    }
    if (menu) outer->setMenuBar(menu);
    if (status) outer->addWidget(status);
}

ControlView* ScreenView::Find(std::string_view name, int index) {
    for (const auto& view : m_views)
        if (view->name == name && view->index == index) return view.get();
    return nullptr;
}

QWidget* ScreenView::WidgetOf(std::string_view name, int index) const {
    for (const auto& view : m_views)
        if (view->name == name && view->index == index) return view->widget;
    return nullptr;
}

QWidget* ScreenView::Take(std::string_view name, int index) {
    ControlView* view = Find(name, index);
    if (!view) return nullptr;
    view->placed = true;
    return view->kind == ControlKind::TabPage ? view->tabs : view->widget;
}

QLabel* ScreenView::TakeLabel(std::string_view name, int index) {
    ControlView* view = Find(name, index);
    return view ? view->label : nullptr;
}

void ScreenView::Arrange(QWidget* body) {
    ArrangeContainer(body, "", Style());
}

void ScreenView::ArrangeContainer(QWidget* container, const std::string& parentKey,
                                  const LayoutStyle& style) {
    auto* grid = new QGridLayout(container);
    int row = 0;
    ArrangeInto(grid, row, parentKey, style);
    grid->setRowStretch(row, 1);
}

// parentKey "\x01" takes every control not placed yet, wherever it sits.
void ScreenView::ArrangeInto(QGridLayout* grid, int& row, const std::string& parentKey,
                             const LayoutStyle& style) {
    const bool any = parentKey == "\x01";
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        ControlView& view = *m_views[i];
        if (view.placed || InWindowBars(view.kind) || (!any && view.parent != parentKey)) continue;
        const auto sameRun = [&](std::size_t j, bool (*kindTest)(ControlKind)) {
            return j < m_views.size() && !m_views[j]->placed && kindTest(m_views[j]->kind) &&
                   (any || m_views[j]->parent == parentKey) &&
                   !(m_views[j]->kind == ControlKind::TextBox && m_views[j]->shown.multiLine);
        };
        if (view.kind == ControlKind::Button ||
            (IsBox(view.kind) && style.boxesInRow && !view.shown.multiLine)) {
            const bool buttons = view.kind == ControlKind::Button;
            auto* run = new QGridLayout;
            int column = 0;
            int line = 0;
            for (std::size_t j = i; sameRun(j, buttons ? IsButton : IsBox); ++j) {
                ControlView& member = *m_views[j];
                member.placed = true;
                if (buttons) {
                    run->addWidget(member.widget, line, column);
                    if (++column == style.buttonsPerRow) column = 0, ++line;
                } else {
                    run->addWidget(member.label, 0, column);
                    run->addWidget(member.widget, 1, column++);
                }
            }
            grid->addLayout(run, row++, 0, 1, 2);
            continue;
        }
        view.placed = true;
        switch (view.kind) {
            case ControlKind::TextBox:
            case ControlKind::ComboBox:
                if (view.shown.multiLine) {
                    grid->addWidget(view.label, row++, 0, 1, 2);
                    grid->addWidget(view.widget, row++, 0, 1, 2);
                } else {
                    grid->addWidget(view.label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
                    grid->addWidget(view.widget, row++, 1);
                }
                break;
            case ControlKind::Frame:
                grid->addWidget(view.widget, row++, 0, 1, 2);
                ArrangeContainer(view.widget, view.Key(), style);
                break;
            case ControlKind::TabPage:
                if (grid->indexOf(view.tabs) < 0) grid->addWidget(view.tabs, row++, 0, 1, 2);
                ArrangeContainer(view.widget, view.Key(), style);
                break;
            default:
                grid->addWidget(view.widget, row++, 0, 1, 2);
                break;
        }
    }
}

void ScreenView::Sync(bool onlyChanged) {
    if (!m_body || Shape() != m_shape) {
        Build();
        layout()->activate();  // the window takes its size before it is first shown
        onlyChanged = false;
    }
    m_refreshing = true;
    const QString caption = ToQt(m_screen.caption);
    if (windowTitle() != caption) setWindowTitle(caption);
    if (m_screen.hasBackground && palette().color(QPalette::Window) != ToQColor(m_screen.background)) {
        SetRole(this, QPalette::Window, ToQColor(m_screen.background));
        setAutoFillBackground(true);
    }
    if (onlyChanged) ShowFirst();
    // The widgets were built from the controls in their order, one each.
    const bool defaultMoved = m_screen.defaultButton != m_shownDefaultButton;
    m_shownDefaultButton = m_screen.defaultButton;
    std::size_t i = 0;
    for (const Control& control : m_screen.controls) {
        ControlView& view = *m_views[i++];
        const bool asShown = !view.fresh && control == view.shown && view.kind != ControlKind::Grid &&
                             !(defaultMoved && view.kind == ControlKind::Button);
        if (!onlyChanged || !asShown) RefreshView(view, control);
    }
    RefreshFocus();
    m_refreshing = false;
}

void ScreenView::ShowFirst() {
    const char* name = FirstShown();
    ControlView* view = name ? Find(name) : nullptr;
    const Control* control = name ? m_screen.Find(name) : nullptr;
    if (!view || !control || view->fresh || *control == view->shown || !view->widget) return;
    RefreshView(*view, *control);
    // Painted now: the window's other changes are painted after it, in the next round.
    if (view->widget->isVisible()) view->widget->repaint();
}

void ScreenView::Settle() {
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>()) {
        child->ensurePolished();
        child->updateGeometry();
    }
    for (QLayout* inner : findChildren<QLayout*>()) inner->invalidate();
    layout()->invalidate();
    layout()->activate();
}

void ScreenView::RefreshCommon(ControlView& view, const Control& c) {
    const Control& s = view.shown;
    const bool all = view.fresh;
    QWidget* w = view.widget;
    if (all || c.toolTip != s.toolTip) w->setToolTip(ToQt(c.toolTip));
    if (all || c.enabled != s.enabled) w->setEnabled(c.enabled);
    if (view.kind != ControlKind::TabPage && (all || c.visible != s.visible)) w->setVisible(c.visible);
    if (all || c.bold != s.bold || c.fontSize != s.fontSize) {
        QFont font = w->font();
        font.setBold(c.bold);
        if (c.fontSize > 0) font.setPointSize(c.fontSize);
        w->setFont(font);
    }
    const bool edit = IsBox(view.kind);
    if (c.hasForeground && (all || !s.hasForeground || c.foreground != s.foreground)) {
        SetRole(w, edit ? QPalette::Text : QPalette::WindowText, ToQColor(c.foreground));
        if (!edit) SetRole(w, QPalette::ButtonText, ToQColor(c.foreground));
    }
    if (c.hasBackground && (all || !s.hasBackground || c.background != s.background)) {
        SetRole(w, edit ? QPalette::Base : QPalette::Window, ToQColor(c.background));
        if (!edit) w->setAutoFillBackground(true);
    }
    if (view.label) {
        if (all || c.label != s.label) view.label->setText(ToQt(c.label));
        if (all || c.labelToolTip != s.labelToolTip) view.label->setToolTip(ToQt(c.labelToolTip));
        if (all || c.enabled != s.enabled) view.label->setEnabled(c.enabled);
        view.label->setVisible(c.visible && !c.label.empty());
    }
}

void ScreenView::RefreshView(ControlView& view, const Control& c) {
    const bool all = view.fresh;
    const Control& s = view.shown;
    if (view.kind == ControlKind::MenuItem) {
        if (all || c.text != s.text) view.action->setText(ToQt(c.text));
        view.action->setEnabled(c.enabled);
        view.action->setVisible(c.visible);
    } else {
        RefreshCommon(view, c);
    }
    const QString text = ToQt(c.text);
    switch (view.kind) {
        case ControlKind::Label:
        case ControlKind::StatusPanel: {
            auto* label = static_cast<QLabel*>(view.widget);
            if (label->text() != text) {
                label->setText(text);
                // A long explanation wraps rather than making its window as wide as the screen.
                if (view.kind == ControlKind::Label)
                    label->setWordWrap(!text.contains('\n') && text.size() > kLongLabel);
            }
            break;
        }
        case ControlKind::TextBox:
            if (auto* line = qobject_cast<QLineEdit*>(view.widget)) {
                if (line->text() != text) line->setText(text);
                line->setReadOnly(c.readOnly);
                if (c.selectAll && (all || !s.selectAll || line->selectedText() != line->text()))
                    line->selectAll();
            } else if (auto* edit = qobject_cast<QPlainTextEdit*>(view.widget)) {
                if (edit->toPlainText() != text) edit->setPlainText(text);
                edit->setReadOnly(c.readOnly);
            }
            break;
        case ControlKind::ComboBox: {
            auto* combo = static_cast<QComboBox*>(view.widget);
            if (all || c.items != s.items) {
                const QSignalBlocker block(combo);
                combo->clear();
                for (const std::string& item : c.items) combo->addItem(ToQt(item));
                combo->setCurrentIndex(-1);
            }
            if (combo->currentText() != text) combo->setEditText(text);
            combo->lineEdit()->setReadOnly(c.readOnly);
            if (c.selectAll && (all || !s.selectAll)) combo->lineEdit()->selectAll();
            break;
        }
        case ControlKind::Button:
        case ControlKind::Option:
        case ControlKind::CheckBox: {
            auto* button = static_cast<QAbstractButton*>(view.widget);
            if (button->text() != text) button->setText(text);
            if (view.kind != ControlKind::Button && button->isChecked() != c.checked)
                button->setChecked(c.checked);
            if (auto* push = qobject_cast<QPushButton*>(button))
                push->setDefault(!m_screen.defaultButton.empty() && m_screen.defaultButton == c.Key());
            break;
        }
        case ControlKind::Frame: {
            auto* frame = static_cast<QGroupBox*>(view.widget);
            if (frame->title() != text) frame->setTitle(text);
            break;
        }
        case ControlKind::TabPage: {
            const int at = view.tabs->indexOf(view.widget);
            if (view.tabs->tabText(at) != text) view.tabs->setTabText(at, text);
            // Setting a tab's visibility lays the whole tab box out again: only on a change.
            const QString toolTip = ToQt(c.toolTip);
            if (view.tabs->tabToolTip(at) != toolTip) view.tabs->setTabToolTip(at, toolTip);
            if (view.tabs->isTabVisible(at) != c.visible) view.tabs->setTabVisible(at, c.visible);
            if (c.checked && view.tabs->currentIndex() != at) view.tabs->setCurrentIndex(at);
            break;
        }
        case ControlKind::Grid:
            static_cast<StationGrid*>(view.widget)->Refresh();
            break;
        default:
            break;
    }
    view.shown = c;
    view.fresh = false;
}

void ScreenView::RefreshFocus() {
    if (m_screen.focus == m_appliedFocus) return;
    m_appliedFocus = m_screen.focus;
    for (const auto& view : m_views)
        if (view->widget && view->Key() == m_screen.focus) {
            if (view->widget->isEnabled() && view->widget->focusPolicy() != Qt::NoFocus)
                view->widget->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void ScreenView::Forward(const ControlView& view, void (*event)(Program&, Screen&, Control&)) {
    const std::string name = view.name;
    const int index = view.index;
    m_host.Dispatch([this, name, index, event] {
        if (Control* control = m_screen.Find(name, index)) event(m_program, m_screen, *control);
    });
}

void ScreenView::ForwardFocus(ControlView& view, bool in, bool withWindow) {
    const std::string name = view.name;
    const int index = view.index;
    const ControlKind kind = view.kind;
    const QPointer<QWidget> widget = view.widget;
    m_host.QueueFocus([this, name, index, kind, in, withWindow, widget] {
        Control* control = m_screen.Find(name, index);
        if (!control) return;
        if (withWindow) {
            // The window came back with its focus here: after a message box that is where the
            // model left it, after a click into the window while another one was active it is a
            // move. Only a box that still has the focus is entered (another box may have opened).
            if (!widget || QApplication::focusWidget() != widget) return;
            if (m_screen.focus == control->Key()) {
                m_appliedFocus = control->Key();
                return;
            }
        }
        // The window's focus is here now: a handler that moves it back to where the model last put
        // it must move the widget's focus too.
        if (in) m_appliedFocus = control->Key();
        if (IsBox(kind)) {
            // A box the window focused by itself (the first one, when it opened) was never entered.
            if (in)
                EnterControl(m_program, m_screen, *control);
            else if (m_screen.focus == control->Key())
                LeaveControl(m_program, m_screen, *control);
        } else if (in) {
            m_screen.SetFocus(*control);
        }
    });
}

bool ScreenView::eventFilter(QObject* watched, QEvent* event) {
    ControlView* view = m_byObject.value(watched, nullptr);
    if (!view) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (m_refreshing || watched != view->widget) break;
            const bool in = event->type() == QEvent::FocusIn;
            const bool withWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                                    reason == Qt::MenuBarFocusReason;
            // A message box, a menu or another window taking the focus away leaves no box: the
            // focus comes back with the window, and only a move from there counts.
            if (!in && withWindow) break;
            ForwardFocus(*view, in, withWindow);
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (view->kind == ControlKind::Grid) break;
            Forward(*view, &DblClick);
            // A double click on a button is not a second press.
            return IsPressable(view->kind);
        case QEvent::MouseButtonRelease:
            if (view->kind == ControlKind::Label || view->kind == ControlKind::StatusPanel)
                Forward(*view, &Click);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ScreenView::HandleKey(QWidget* focus, const std::string& key) {
    ControlView* view = focus ? ViewOf(focus) : nullptr;
    const Control* control = view ? m_screen.Find(view->name, view->index) : nullptr;
    const bool typing =
        control && IsBox(control->kind) && !control->readOnly && control->enabled && IsTypingKey(key);
    if (typing) {
        // The screen sees the key first; what it leaves is typed by the box itself, at the cursor.
        bool consumed = false;
        m_host.Dispatch([&] {
            if (m_screen.handlers.key) consumed = m_screen.handlers.key(m_program, key);
        });
        return consumed;
    }
    const std::string name = view ? view->name : std::string();
    const int index = view ? view->index : -1;
    m_host.Dispatch([&] {
        if (Control* focused = m_screen.Find(name, index); focused && focused->kind != ControlKind::Label)
            m_screen.SetFocus(*focused);
        KeyPress(m_program, m_screen, key);
    });
    return true;
}

// A window manager places a window that is mapped again as if it were new (elsewhere on the
// screen) unless the program names the place: a window the program hid comes back where it stood.
void ScreenView::PlaceOnScreen() {
    if (!m_stoodAt || !isWindow()) return;
    move(*m_stoodAt);
    // The window still has that place, so the move above does not reach the window system.
    if (QWindow* window = windowHandle()) window->setFramePosition(*m_stoodAt);
}

void ScreenView::hideEvent(QHideEvent* event) {
    if (!event->spontaneous() && isWindow()) m_stoodAt = frameGeometry().topLeft();
    QWidget::hideEvent(event);
}

void ScreenView::closeEvent(QCloseEvent* event) {
    event->ignore();
    Control* way = m_screen.cancelButton.empty() ? nullptr : m_screen.Find(m_screen.cancelButton);
    if (!way)
        for (Control& control : m_screen.controls)
            if (control.kind == ControlKind::Button && Trim(control.text) == "Quit") way = &control;
    if (!way) return;
    const std::string name = way->name;
    const int index = way->index;
    m_host.Dispatch([this, name, index] {
        if (Control* control = m_screen.Find(name, index)) Click(m_program, m_screen, *control);
    });
}

}  // namespace tavo
