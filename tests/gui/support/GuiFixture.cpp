#include "support/GuiFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "gui/GuiHost.h"
#include "gui/QtText.h"
#include "gui/ScreenView.h"
#include "model/Program.h"

namespace tavo::testing {

void GuiFixture::SetUp() {
    ASSERT_TRUE(m_home.isValid());
    ASSERT_TRUE(m_quietLine.IsOpen());
}

void GuiFixture::TearDown() {
    m_session.reset();
    QTest::qWait(1);  // widgets deleted later go now
}

void GuiFixture::StartWithTemplate(const std::string& serialDevice) {
    const std::filesystem::path home = m_home.path().toStdString();
    WindowOptions options{
        PathMapper(home, home / "drives"), serialDevice.empty() ? m_quietLine.Device() : serialDevice, {}};
    m_session = std::make_unique<GuiSession>(options);
    m_boxes.Answer(QMessageBox::No);
    m_boxes.Answer(QMessageBox::Ok);
    ASSERT_TRUE(m_session->Start()) << m_boxes.Transcript();
}

void GuiFixture::WriteBaseFile(const std::string& procNumber, const std::vector<std::string>& bottles) {
    const QString folder = m_home.path() + "/drives/q/quarn/2007/0707/chl";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/chl" + QString::fromStdString(procNumber));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    std::string text = "93.3 26.7\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n";
    text += procNumber + "  " + std::to_string(bottles.size()) + " 0.00987 2.011\r\n";
    for (const std::string& bottle : bottles) text += "2 " + bottle + "    3  138 8 \r\n";
    file.write(text.data(), static_cast<qint64>(text.size()));
}

void GuiFixture::RunSamplesAs(const QString& initials) {
    auto* runSamples = Find<QPushButton>("FrmMain", "Command1(0)");
    ASSERT_NE(runSamples, nullptr);
    QTest::mouseClick(runSamples, Qt::LeftButton);
    auto* box = Find<QComboBox>("frmLogin", "Combo1");
    ASSERT_NE(box, nullptr) << m_boxes.Transcript();
    ASSERT_TRUE(WaitUntil([&] { return View("frmLogin")->isVisible(); }));
    QTest::keyClicks(box->lineEdit(), initials);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

ScreenView* GuiFixture::View(const char* form) const {
    return m_session ? m_session->Host().View(form) : nullptr;
}

bool GuiFixture::WaitUntil(const std::function<bool()>& condition, int ms) {
    return QTest::qWaitFor(condition, ms);
}

}  // namespace tavo::testing

namespace tavo::testing {
namespace {

QString Shown(const Control& control, QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) return edit->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
    return ToQt(control.text);  // the chart and the grid show no text of their own
}

bool HasCaption(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::Option || kind == ControlKind::CheckBox ||
           kind == ControlKind::Label || kind == ControlKind::StatusPanel;
}

}  // namespace

void GuiFixture::ExpectEveryControlShown(const char* form) {
    ScreenView* view = View(form);
    ASSERT_NE(view, nullptr) << form;
    ASSERT_TRUE(view->isVisible()) << form;
    std::vector<QWidget*> shown;
    for (const Control& control : view->Model().controls) {
        const QString key = QString::fromStdString(control.Key());
        if (control.kind == ControlKind::MenuItem) {
            auto* bar = view->findChild<QMenuBar*>();
            ASSERT_NE(bar, nullptr) << form << " has no menu bar for " << control.Key();
            QStringList items;
            for (QAction* action : bar->actions()) items << action->text();
            EXPECT_TRUE(items.contains(ToQt(control.text))) << form << " " << control.Key();
            continue;
        }
        auto* widget = view->findChild<QWidget*>(key);
        ASSERT_NE(widget, nullptr) << form << " has no widget for " << control.Key();
        if (control.kind == ControlKind::TabPage) {
            QTabWidget* tabs = nullptr;
            for (QObject* up = widget->parent(); up && !tabs; up = up->parent())
                tabs = qobject_cast<QTabWidget*>(up);
            ASSERT_NE(tabs, nullptr) << control.Key();
            const int at = tabs->indexOf(widget);
            EXPECT_EQ(tabs->tabText(at), ToQt(control.text)) << control.Key();
            EXPECT_EQ(tabs->isTabVisible(at), control.visible) << control.Key();
            EXPECT_EQ(tabs->tabToolTip(at), ToQt(control.toolTip)) << control.Key();
            if (control.visible && tabs->isVisibleTo(view)) shown.push_back(tabs);
            continue;
        }
        // A control on a tab page shows when its page is brought to front.
        QWidget* page = control.parent.empty()
                            ? nullptr
                            : view->findChild<QWidget*>(QString::fromStdString(control.parent));
        EXPECT_EQ(widget->isVisibleTo(page ? page : view), control.visible) << form << " " << control.Key();
        EXPECT_EQ(widget->toolTip(), ToQt(control.toolTip)) << form << " " << control.Key();
        EXPECT_EQ(Shown(control, widget), ToQt(control.text)) << form << " " << control.Key();
        EXPECT_EQ(widget->isEnabled(), control.enabled) << form << " " << control.Key();
        if (!control.label.empty()) {
            auto* label = view->findChild<QLabel*>(key + ".label");
            ASSERT_NE(label, nullptr) << form << " " << control.Key();
            EXPECT_EQ(label->text(), ToQt(control.label)) << form << " " << control.Key();
            EXPECT_EQ(label->toolTip(), ToQt(control.labelToolTip)) << form << " " << control.Key();
            if (label->isVisibleTo(view)) {
                EXPECT_GE(label->width(), label->minimumSizeHint().width())
                    << form << " label of " << control.Key();
                shown.push_back(label);
            }
        }
        if (!widget->isVisibleTo(view)) continue;
        shown.push_back(widget);
        const auto* label = qobject_cast<QLabel*>(widget);
        if (HasCaption(control.kind) && !(label && label->wordWrap())) {
            EXPECT_GE(widget->width(), widget->minimumSizeHint().width())
                << form << " " << control.Key() << " is cut";
        }
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width() - 4)
                << form << " " << control.Key() << " cuts \"" << line->text().toStdString() << "\"";
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            if (a == b || a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            const QRect ra(a->mapTo(view, QPoint()), a->size());
            const QRect rb(b->mapTo(view, QPoint()), b->size());
            EXPECT_FALSE(ra.intersects(rb)) << form << ": " << a->objectName().toStdString() << " covers "
                                            << b->objectName().toStdString();
        }
}

void GuiFixture::KeepPicture(const char* form, const QString& name) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty() || !View(form)) return;
    EXPECT_TRUE(View(form)->grab().save(folder + "/" + name + ".png"));
}

}  // namespace tavo::testing
