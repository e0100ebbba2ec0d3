#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/ConfigurationFile.h"
#include "common/Text.h"
#include "config/ConfigurationTemplate.h"
#include "support/FakeHost.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

class ConfigurationFileTest : public ::testing::Test {
protected:
    static std::string TemplateBytes() {
        std::string bytes;
        for (const std::string& line : ConfigurationTemplate()) bytes += line + "\r\n";
        return bytes;
    }

    test::TestProgram t;
    test::FakeHost& host = t.host;
    Program& p = t.program;
};

TEST_F(ConfigurationFileTest, TheTemplateHas41LinesWithTheCommentAtCharacter36) {
    const auto lines = ConfigurationTemplate();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_GE(lines[i].size(), 36u) << i;
        EXPECT_EQ(lines[i].substr(35, 5), (i < 10 ? "0" : "") + std::to_string(i) + " - ") << i;
        EXPECT_EQ(lines[i][34], ' ') << i;
    }
    EXPECT_EQ(lines[0], "0707SL                             00 - Cruise");
    EXPECT_EQ(lines[21],
              "1                                  21 - Proc #    (required for importing sta info)");
    EXPECT_EQ(lines[40], std::string(35, ' ') + "40 - Open");
}

TEST_F(ConfigurationFileTest, NoFileAndNoWritesTheTemplateByteForByte) {
    host.answers = {Answer::No, Answer::OK};
    LoadConfiguration(p);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, kCfgMissingQuestion);
    EXPECT_EQ(host.messages[0].title, kCfgMissingTitle);
    EXPECT_EQ(host.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(host.messages[1].text, kCfgWillBeCreated);
    EXPECT_EQ(host.messages[1].buttons, Buttons::OK);
    EXPECT_EQ(t.home.Read("tavo.cfg"), TemplateBytes());
    EXPECT_EQ(p.configuration.lines, ConfigurationTemplate());
}

TEST_F(ConfigurationFileTest, YesThenCancelWritesTheTemplate) {
    host.answers = {Answer::Yes, Answer::OK};
    host.files = {""};
    LoadConfiguration(p);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, kCfgNotFound);
    EXPECT_EQ(host.fileDialogs, (std::vector<std::string>{"cfg Files (*.cfg)|*.cfg|"}));
    EXPECT_EQ(t.home.Read("tavo.cfg"), TemplateBytes());
}

TEST_F(ConfigurationFileTest, AChosenFileIsOnlyReadAndReachesTavoCfgAtTheNextSave) {
    std::string other = TemplateBytes();
    other.replace(0, 6, "0801AB");
    t.home.Write("drives/x/Old.cfg", other);
    host.answers = {Answer::Yes, Answer::Yes};
    host.files = {"X:\\missing.cfg", "x:\\old.CFG"};  // a name that is not there asks again
    LoadConfiguration(p);
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(ConfigValue(p.configuration, 0, 10), "0801AB");
    EXPECT_FALSE(t.home.Exists("tavo.cfg"));
    ASSERT_TRUE(SaveConfiguration(p));
    EXPECT_EQ(t.home.Read("tavo.cfg"), other);
}

TEST_F(ConfigurationFileTest, BlankLinesTakeNoIndex) {
    std::string bytes = "\r\n   \r\n\t\n" + TemplateBytes();
    const auto pos = bytes.find("\r\n", bytes.find("10 - Port")) + 2;
    bytes.insert(pos, "\r\n\r\n");
    t.home.Write("tavo.cfg", bytes);
    LoadConfiguration(p);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(p.configuration.lines, ConfigurationTemplate());
}

TEST_F(ConfigurationFileTest, LinesAfterThe41stAreIgnoredAndLostAtTheNextSave) {
    std::string bytes = TemplateBytes();
    for (int i = 41; i < 45; ++i) bytes += "extra " + std::to_string(i) + "\r\n";
    t.home.Write("tavo.cfg", bytes);
    LoadConfiguration(p);
    EXPECT_EQ(p.configuration.lines, ConfigurationTemplate());
    ASSERT_TRUE(SaveConfiguration(p));
    EXPECT_EQ(t.home.Read("tavo.cfg"), TemplateBytes());
}

TEST_F(ConfigurationFileTest, AShortFileKeepsThePreviousLinesOnAReload) {
    p.configuration.lines = ConfigurationTemplate();
    p.configuration.lines[38] = "kept 38";
    t.home.Write("tavo.cfg", "a\r\nb\nc");  // no line end after the last line
    LoadConfiguration(p);
    EXPECT_EQ(p.configuration.lines[0], "a");
    EXPECT_EQ(p.configuration.lines[2], "c");
    EXPECT_EQ(p.configuration.lines[3], ConfigurationTemplate()[3]);
    EXPECT_EQ(p.configuration.lines[38], "kept 38");
}

TEST_F(ConfigurationFileTest, OddBytesLoadAndSaveUnchanged) {
    const std::string odd =
        std::string("caf\xE9 \x80\xFF", 7) + std::string("nul\0in", 6) + std::string(5000, 'y');
    const std::string bytes = "0707SL\r\n" + odd + "\r\nlone\rcr\r\n" + std::string(100, '\x01') + "\n";
    t.home.Write("tavo.cfg", bytes);
    LoadConfiguration(p);
    EXPECT_EQ(p.configuration.lines[1], odd);
    EXPECT_EQ(p.configuration.lines[2], "lone\rcr");
    EXPECT_EQ(ConfigValue(p.configuration, 1, 30), odd.substr(0, 30));
    EXPECT_EQ(ConfigValue(p.configuration, 3, 6), std::string(6, '\x01'));
    ASSERT_TRUE(SaveConfiguration(p));
    std::string expected = "0707SL\r\n" + odd + "\r\nlone\rcr\r\n" + std::string(100, '\x01') + "\r\n";
    for (int i = 4; i < kConfigLines; ++i) expected += "\r\n";  // never-set lines are written empty
    EXPECT_EQ(t.home.Read("tavo.cfg"), expected);
}

TEST_F(ConfigurationFileTest, AByteOrderMarkIsNoPartOfTheCruiseCode) {
    t.home.Write("tavo.cfg", "\xEF\xBB\xBF" + TemplateBytes());  // saved as UTF-8 by an editor
    LoadConfiguration(p);
    EXPECT_EQ(ConfigValue(p.configuration, 0, 10), "0707SL");
    EXPECT_EQ(p.configuration.lines, ConfigurationTemplate());
    ASSERT_TRUE(SaveConfiguration(p));
    EXPECT_EQ(t.home.Read("tavo.cfg"), TemplateBytes());
}

// A tavo.cfg that is there but cannot be read holds the cruise, the last station and the tube
// count: it is never replaced by the template. Root reads any ordinary file, so for root a
// write-only kernel attribute stands in for the file.
TEST_F(ConfigurationFileTest, ATavoCfgThatCannotBeReadIsNeverReplaced) {
    const fs::path cfg = t.home.path / "tavo.cfg";
    if (geteuid() != 0) {
        t.home.Write("tavo.cfg", TemplateBytes());
        fs::permissions(cfg, fs::perms::none);
    } else if (fs::exists("/sys/bus/cpu/uevent")) {
        fs::create_symlink("/sys/bus/cpu/uevent", cfg);
    } else {
        GTEST_SKIP() << "no file this user cannot read";
    }
    host.answers = {Answer::OK, Answer::No, Answer::OK};  // what a missing file would be answered
    LoadConfiguration(p);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CfgUnreadableText("Permission denied"));
    EXPECT_EQ(host.messages[0].title, kCfgUnreadableTitle);
    EXPECT_TRUE(host.quit);
    EXPECT_EQ(host.exitCode, 1);
    if (fs::is_symlink(cfg)) {
        EXPECT_EQ(fs::read_symlink(cfg), "/sys/bus/cpu/uevent");
    } else {
        fs::permissions(cfg, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(t.home.Read("tavo.cfg"), TemplateBytes());
    }
}

TEST_F(ConfigurationFileTest, AFailedSaveAsksToRetryOrGoOn) {
    fs::create_directories(t.home.path / "tavo.cfg");  // a folder where the file should be
    host.answers = {Answer::OK, Answer::Cancel};
    p.configuration.lines = ConfigurationTemplate();
    EXPECT_FALSE(SaveConfiguration(p));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].buttons, Buttons::OKCancel);
    EXPECT_NE(host.messages[0].text.find("c:\\tavo\\tavo.cfg"), std::string::npos);
}

TEST_F(ConfigurationFileTest, HistoryAppendsAWholeCopyPerSave) {
    EXPECT_TRUE(AppendConfigurationHistory(p, "012"));  // no tavo.cfg: nothing to copy
    EXPECT_FALSE(t.home.Exists("tavo.012"));
    t.home.Write("tavo.cfg", "first\r\nsecond\n\r\nthird");
    ASSERT_TRUE(AppendConfigurationHistory(p, "012"));
    p.station.ProcNumber = "012";
    ASSERT_TRUE(AppendConfigurationHistory(p));
    const std::string copy = "first\r\nsecond\r\n\r\nthird\r\n";
    EXPECT_EQ(t.home.Read("tavo.012"), copy + copy);
    EXPECT_EQ(ConfigurationHistoryPath("007"), "c:\\tavo\\tavo.007");
}

TEST_F(ConfigurationFileTest, AHistoryThatCannotBeWrittenIsReported) {
    t.home.Write("tavo.cfg", TemplateBytes());
    fs::create_directories(t.home.path / "tavo.012");
    host.answers = {Answer::Cancel};
    EXPECT_FALSE(AppendConfigurationHistory(p, "012"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("c:\\tavo\\tavo.012"), std::string::npos);
}

// A hand-edited folder longer than the 30 characters read: the cut path would be another folder.
TEST_F(ConfigurationFileTest, AFolderLongerThanItsFieldIsSaidNamingItsLine) {
    const std::string longPath = "/mnt/shipshare/cruise/0707SL/chl/";  // 33 characters
    struct Case {
        std::string value;  // line 3 as hand-edited
        bool said;
    } cases[] = {
        {longPath, true},
        {"/mnt/shipshare/cruise/0707SL/", false},   // 29: fits
        {"/mnt/shipshare/cruise/0707SLc/", false},  // exactly 30
        {"/mnt/shipshare/cruise/0707SL/ch", true},  // 31
    };
    for (const Case& c : cases) {
        std::string bytes = TemplateBytes();
        const std::size_t start = bytes.find("Q:\\quarn\\2007\\0707\\chl\\");
        bytes.replace(start, bytes.find("03 - data") - start, PadText(c.value, 35, "R") + (c.value.size() >= 35 ? " " : ""));
        t.home.Write("tavo.cfg", bytes);
        host.messages.clear();
        LoadConfiguration(p);
        ASSERT_EQ(host.messages.size(), c.said ? 1u : 0u) << c.value;
        EXPECT_EQ(OverlongFolderText(p.configuration).empty(), !c.said);
        if (!c.said) continue;
        const std::string& text = host.messages[0].text;
        EXPECT_EQ(text.rfind("Line 3 of tavo.cfg holds the folder \"" + c.value + "\"", 0), 0u) << text;
        EXPECT_NE(text.find("\"" + c.value.substr(0, 30) + "\" is another folder"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tavo
