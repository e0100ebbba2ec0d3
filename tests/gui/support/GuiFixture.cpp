#include "support/GuiFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/Program.h"
#include "gui/GuiHost.h"
#include "gui/ScreenView.h"

namespace tavo::testing {

void GuiFixture::SetUp() { ASSERT_TRUE(m_home.isValid()); }

void GuiFixture::TearDown() {
    m_session.reset();
    QTest::qWait(1);  // widgets deleted later go now
}

void GuiFixture::StartWithTemplate(const std::string& serialDevice) {
    const std::filesystem::path home = m_home.path().toStdString();
    WindowOptions options{PathMapper(home, home / "drives"), serialDevice, {}};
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
