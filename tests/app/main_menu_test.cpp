#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/MainMenu.h"
#include "config/ConfigurationFile.h"
#include "config/ConfigurationTemplate.h"
#include "model/Events.h"
#include "support/FakeHost.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

// Makes tavo.cfg a file this user cannot read (for root, a write-only kernel attribute);
// false when there is no such file.
bool MakeUnreadableCfg(const test::TempHome& home) {
    const fs::path cfg = home.path / "tavo.cfg";
    fs::remove(cfg);
    if (geteuid() != 0) {
        home.Write("tavo.cfg", "0707SL\r\n");
        fs::permissions(cfg, fs::perms::none);
        return true;
    }
    if (!fs::exists("/sys/bus/cpu/uevent")) return false;
    fs::create_symlink("/sys/bus/cpu/uevent", cfg);
    return true;
}

// The menu neither opens nor goes on reloading over a tavo.cfg it could not read: the program ends
// after the one message that says why.
TEST(MainMenu, ATavoCfgThatCannotBeReadEndsTheStartAndTheReload) {
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reload" : "start");
        test::TestProgram t;
        if (reload) {
            LoadMainMenu(t.program);  // no file yet: the template
            t.host.messages.clear();
            t.host.shown.clear();
        }
        if (!MakeUnreadableCfg(t.home)) GTEST_SKIP() << "no file this user cannot read";
        if (reload)
            Click(t.program, t.program.screens.FrmMain, t.program.screens.FrmMain.At("Command1", 5));
        else
            LoadMainMenu(t.program);
        ASSERT_EQ(t.host.messages.size(), 1u);
        EXPECT_EQ(t.host.messages[0].title, kCfgUnreadableTitle);
        EXPECT_TRUE(t.program.ended);
        EXPECT_EQ(std::count(t.host.shown.begin(), t.host.shown.end(), "FrmMain"), 0);
    }
}

}  // namespace
}  // namespace tavo
