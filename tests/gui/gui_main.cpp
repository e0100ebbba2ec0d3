// The window tests need a QApplication; they run on the offscreen platform unless told otherwise.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "gui/RuntimeFolder.h"

namespace {

QtMessageHandler g_standard = nullptr;

// The offscreen platform says at every window that it cannot raise or size it; that is no news.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    if (g_standard) g_standard(type, context, message);
}

// A test that ends the program calls QCoreApplication::exit outside any event loop; Qt keeps that
// as "quit now", and every later dialog's exec() would return at once. A loop of the
// application's own, ended at once, takes the pending end away before the next test.
class TakeBackTheEnd : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_standard = qInstallMessageHandler(QuietOffscreen);
    tavo::ProvideRuntimeFolder(std::filesystem::temp_directory_path() /
                               ("tavo-tests-runtime-" + std::to_string(getuid())));
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("tavo");
    testing::UnitTest::GetInstance()->listeners().Append(new TakeBackTheEnd);
    return RUN_ALL_TESTS();
}
