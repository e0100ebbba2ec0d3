#include "gui/GuiHost.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include "gui/CursorBlinkTimeout.h"
#include "gui/FileDialogPaths.h"
#include "gui/KeyNames.h"
#include "gui/QtText.h"
#include "gui/ScreenView.h"
#include "gui/ViewFactory.h"
#include "model/Program.h"

namespace tavo {

// Sees every key before the focused widget, so the screen's own key handler always comes first.
class KeyRouter : public QObject {
public:
    explicit KeyRouter(GuiHost& host) : m_host(host) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        QWidget* focus = QApplication::focusWidget();
        // A window nobody activated again (no window manager) still gets keys: for its focus widget.
        if (!focus) focus = widget->window()->focusWidget();
        if (focus ? widget != focus : widget != widget->window()) return false;  // the key's first stop only
        // The screen the widget belongs to: its window, or a dialog docked inside that window.
        ScreenView* view = nullptr;
        for (QWidget* up = widget; up && !view; up = up->isWindow() ? nullptr : up->parentWidget())
            view = dynamic_cast<ScreenView*>(up);
        if (!view) return false;  // a message box or file dialog handles its own keys
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // The window system can hand the keyboard back to a window the program has hidden since
        // (the login after a question asked while it closed): its buttons must not take the key.
        if (!view->isVisible() || !view->Model().visible) return m_host.KeyForHiddenWindow(*keyEvent);
        const std::string key = KeyName(*keyEvent);
        return !key.empty() && view->HandleKey(focus, key);
    }

private:
    GuiHost& m_host;
};

namespace {

QMessageBox::Icon IconOf(Icon icon) {
    switch (icon) {
        case Icon::Critical:
        case Icon::Error:
            return QMessageBox::Critical;  // the stop sign
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return QMessageBox::Ok;
        case Buttons::OKCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Keeps the reading loop from running while a dialog of the host is open.
class ModalScope {
public:
    explicit ModalScope(Program* program) : m_program(program) {
        if (m_program) ++m_program->modalDepth;
    }
    ~ModalScope() {
        if (m_program) --m_program->modalDepth;
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    Program* m_program;
};

}  // namespace

GuiHost::GuiHost(PathMapper mapper, std::string serialDevice)
    : PlatformHost(std::move(mapper), std::move(serialDevice)), m_keys(std::make_unique<KeyRouter>(*this)) {
    qApp->installEventFilter(m_keys.get());
    // A hidden window that gets the keyboard passes it on to the window the analyst works in.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, m_keys.get(), [this](QWindow* window) {
        if (!window || m_quit) return;
        for (const auto& [name, view] : m_views)
            if (view->windowHandle() == window && !view->isVisible())
                QTimer::singleShot(0, m_keys.get(), [this] { GiveKeyboardBack(KeyboardOwner()); });
    });
    m_cursorBlink = std::make_unique<CursorBlinkTimeout>();
    QApplication::setQuitOnLastWindowClosed(false);  // the program ends only by its own Quit
}

GuiHost::~GuiHost() {
    qApp->removeEventFilter(m_keys.get());
    m_views.clear();
}

ScreenView* GuiHost::View(std::string_view form) const {
    const auto found = m_views.find(form);
    return found == m_views.end() ? nullptr : found->second.get();
}

ScreenView& GuiHost::ViewFor(const std::string& form) {
    auto& view = m_views[form];
    if (!view) {
        Screen* screen = AttachedProgram()->screens.ByName(form);
        view = CreateView(*this, *AttachedProgram(), *screen);
    }
    return *view;
}

ScreenView* GuiHost::StationHidden() const {
    ScreenView* station = View("frmAquire");
    return station && station->StoodAt() && !station->isVisible() ? station : nullptr;
}

// A question belongs over the window the analyst works in. While the program keeps the
// acquisition screen hidden to ask about its station (a missing base file), the box opens where
// the screen stands, not over the progress window or What's Next beside it.
QWidget* GuiHost::DialogParent() const {
    auto* active = dynamic_cast<ScreenView*>(QApplication::activeWindow());
    ScreenView* station = StationHidden();
    const bool stationAsked = station != nullptr;
    const bool bystander =
        active && (active->objectName() == "frmProgress" || active->objectName() == "frmWhatsNext");
    if (active && !(stationAsked && bystander)) return active;
    if (stationAsked) return station;
    ScreenView* progress = nullptr;
    for (const auto& [name, view] : m_views) {
        if (!view->isVisible()) continue;
        if (name != "frmProgress") return view.get();
        progress = view.get();
    }
    return progress;
}

Answer GuiHost::Question(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                         bool enterNo) {
    if (m_quit) return WayOut(buttons);
    RefreshAll();  // the box reports on what the windows show
    const QString caption = title.empty() ? QCoreApplication::applicationName() : ToQt(title);
    QWidget* parent = DialogParent();
    QMessageBox box(IconOf(icon), caption, ToQt(text), ButtonsOf(buttons), parent);
    box.setTextFormat(Qt::PlainText);  // "<Spacebar>" is text, not a tag
    const bool yesNo = buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel;
    box.setDefaultButton(!yesNo ? QMessageBox::Ok : enterNo ? QMessageBox::No : QMessageBox::Yes);
    box.exec();
    GiveKeyboardBack(parent);
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok:
            return Answer::OK;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return WayOut(buttons);
    }
}

std::string GuiHost::OpenFileDialog(const std::string& filter, const std::string& folder) {
    if (m_quit) return {};
    QWidget* parent = DialogParent();
    QFileDialog dialog(parent, QString(), DialogFolder(Mapper(), folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(NameFiltersOf(filter));
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);  // "Chl*" finds chl007 too
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    GiveKeyboardBack(parent);
    if (!chosen) return {};
    return ProgramPathOf(Mapper(), dialog.selectedFiles().constFirst());
}

bool GuiHost::SelectPrinter() {
    if (m_quit) return false;
    const ModalScope modal(AttachedProgram());
    if (!Printout::PrinterInstalled()) {
        MessageBox(
            "No printer is installed on this computer: the printed station log goes to a PDF file beside the "
            "report.",
            "Printer Select", Buttons::OK, Icon::None);
        return false;
    }
    QWidget* parent = DialogParent();
    const bool selected = m_printout.Select(parent);
    GiveKeyboardBack(parent);
    return selected;
}

void GuiHost::PrintLine(const std::string& line) {
    m_printout.PrintLine(line);
    TellWherePrinted();
}

void GuiHost::EndDocument() {
    m_printout.EndDocument();
    TellWherePrinted();
}

// Without stopping the save: one notice window, showing the latest news until it is read.
void GuiHost::TellWherePrinted() {
    const QString text = m_printout.TakeNotice();
    if (text.isEmpty()) return;
    std::fprintf(stderr, "tavo: %s\n", QString(text).replace('\n', ' ').toLocal8Bit().constData());
    if (m_quit) return;
    // The notice is about the station: over the acquisition screen, which outlasts What's Next.
    QWidget* parent = View("frmAquire");
    if (!parent || !parent->isVisible()) parent = DialogParent();
    if (m_printNotice && m_printNotice->parentWidget() != parent) m_printNotice->close();
    if (!m_printNotice) {
        auto* notice =
            new QMessageBox(QMessageBox::Information, "Printer", QString(), QMessageBox::Ok, parent);
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->setWindowModality(Qt::NonModal);
        notice->setTextFormat(Qt::PlainText);
        m_printNotice = notice;
    }
    m_printNotice->setText(text);
    m_printNotice->show();
    m_printNotice->raise();
}

void GuiHost::Pause(int ms) {
    // Show the saved value first, then hold input and timers for the whole pause.
    RefreshAll();
    PaintNow();
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void GuiHost::PaintNow() {
    m_pausing = true;
    SetTimersHeld(true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    for (const auto& [name, view] : m_views)
        if (view->isVisible()) view->repaint();
    SetTimersHeld(false);
    m_pausing = false;
}

void GuiHost::Refresh() {
    Program* program = AttachedProgram();
    if (!program || m_quit) return;
    const ModelStamp stamp = StampNow();
    if (stamp.shown != m_shownStamp) RefreshAll(true);
    NoticeChanges(stamp);
    // The progress window speaks during a long save that holds the event loop: it is painted now.
    if (ScreenView* progress = View("frmProgress"); progress && progress->isVisible()) PaintNow();
}

void GuiHost::ShowProgress(const std::string& title, const std::string& text, long long done,
                           long long total) {
    if (m_quit) return;
    if (!m_progress) {
        m_progress = new QProgressDialog(DialogParent());
        m_progress->setAttribute(Qt::WA_DeleteOnClose);
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setCancelButton(nullptr);
        m_progress->setMinimumDuration(1000);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
    }
    m_progress->setWindowTitle(ToQt(title));
    m_progress->setLabelText(ToQt(text));
    m_progress->setMaximum(static_cast<int>(std::min<long long>(total, 1 << 30)));
    m_progress->setValue(static_cast<int>(std::min<long long>(done, 1 << 30)));
    Refresh();
    PaintNow();
}

void GuiHost::EndProgress() {
    if (m_progress) m_progress->close();
}

void GuiHost::ShowWindow(const std::string& form) {
    if (m_quit || !AttachedProgram() || !AttachedProgram()->screens.ByName(form)) return;
    ScreenView& view = ViewFor(form);
    view.Sync();
    if (!view.isVisible()) {
        view.Settle();
        view.PlaceOnScreen();
        // A form opened for the hidden acquisition screen's station (the creation form) opens
        // where that screen stands.
        ScreenView* station = StationHidden();
        if (station && station != &view && !view.StoodAt()) {
            const QRect stood(*station->StoodAt(), station->frameGeometry().size());
            view.move(stood.center() - QPoint(view.width() / 2, view.height() / 2));
        }
    }
    const bool modal = view.Model().modal;
    if (!view.isVisible()) view.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (!view.isVisible()) m_openedFrom[form] = QApplication::activeWindow();
    view.show();
    view.raise();
    view.activateWindow();
    m_activated = form;
}

void GuiHost::HideWindow(const std::string& form) {
    ScreenView* view = View(form);
    if (!view) return;
    view->hide();
    // The window it was opened from takes the keyboard again, unless another one was shown since.
    if (m_activated != form) return;
    m_activated.clear();
    const auto opener = m_openedFrom.find(form);
    auto* back = opener == m_openedFrom.end() ? nullptr : dynamic_cast<ScreenView*>(opener->second.data());
    if (!back || !back->isVisible()) back = dynamic_cast<ScreenView*>(DialogParent());
    if (!back || !back->isVisible()) return;
    m_activated = back->objectName().toStdString();
    GiveKeyboardBack(back);
}

void GuiHost::RaiseWindow(const std::string& form) {
    ScreenView* view = View(form);
    if (!view || !view->isVisible()) return;
    view->raise();
    view->activateWindow();
    m_activated = form;
}

// A desktop gives the keyboard back to the window a dialog came from; without a window manager
// (Xvfb, a kiosk session) nothing does, and Enter and Space after the dialog would go nowhere.
ScreenView* GuiHost::KeyboardOwner() const {
    if (ScreenView* last = View(m_activated); last && last->isVisible()) return last;
    return dynamic_cast<ScreenView*>(DialogParent());
}

bool GuiHost::KeyForHiddenWindow(const QKeyEvent& event) {
    ScreenView* owner = KeyboardOwner();
    if (!owner || m_quit) return true;  // no window to take it: the key is dropped
    GiveKeyboardBack(owner);
    QWidget* focus = owner->focusWidget();
    const std::string key = KeyName(event);
    if (!key.empty() && owner->HandleKey(focus, key)) return true;
    // A key the screen leaves (typing into a box) goes to the owner's focused widget.
    if (focus) {
        QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                       static_cast<ushort>(event.count()));
        QCoreApplication::sendEvent(focus, &copy);
    }
    return true;
}

void GuiHost::GiveKeyboardBack(QWidget* window) {
    if (m_quit || !window || !window->isVisible() || window->isActiveWindow()) return;
    window->activateWindow();
}

void GuiHost::Quit(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
    const bool noticeUnread = m_printNotice && m_printNotice->isVisible();
    for (const auto& [name, view] : m_views) view->hide();
    // Print/Save ends the program right after the printout: where it went is read first.
    if (noticeUnread && m_printNotice) {
        m_printNotice->hide();
        m_printNotice->setWindowModality(Qt::ApplicationModal);
        m_printNotice->exec();
    }
    QCoreApplication::exit(exitCode);
}

ModelStamp GuiHost::RefreshAll(bool onlyChanged) {
    if (!AttachedProgram() || m_quit) return {};
    for (const auto& [name, view] : m_views) view->Sync(onlyChanged);
    const ModelStamp stamp = StampNow();
    m_shownStamp = stamp.shown;
    return stamp;
}

void GuiHost::Dispatch(const std::function<void()>& event) {
    Program* program = AttachedProgram();
    if (!program || program->ended || m_quit) return;
    FlushFocus();
    if (program->ended) return;
    event();
    // Every view looks again after an event: a handler may have put back what the analyst typed.
    const ModelStamp stamp = RefreshAll();
    if (!m_quit) NoticeChanges(stamp);
}

void GuiHost::QueueFocus(std::function<void()> event) {
    m_focusEvents.push_back(std::move(event));
    if (m_flushScheduled) return;
    m_flushScheduled = true;
    QTimer::singleShot(0, m_keys.get(), [this] {
        m_flushScheduled = false;
        if (m_pausing) {
            QueueFocus([] {});
            return;
        }
        Dispatch([] {});
    });
}

void GuiHost::FlushFocus() {
    while (!m_focusEvents.empty()) {
        const std::function<void()> event = std::move(m_focusEvents.front());
        m_focusEvents.pop_front();
        event();
        if (AttachedProgram()->ended) return;
    }
}

}  // namespace tavo
