#include "headless/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavo {
namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_home = std::filesystem::temp_directory_path() /
                 ("tavo-script-runner-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_home);
        std::filesystem::create_directories(m_home / "drives");
    }
    void TearDown() override { std::filesystem::remove_all(m_home); }

    int Run(const std::vector<std::string>& lines) {
        ScriptRunner runner(m_transcript, PathMapper(m_home, m_home / "drives"));
        return runner.Run(lines);
    }

    std::filesystem::path m_home;
    std::ostringstream m_transcript;
};

struct TooLongNumber {
    std::string line;
    std::string fail;
};

// A number too large for the runner is a failure of its line, never an abort.
TEST_F(ScriptRunnerTest, ANumberTooLargeFailsItsLine) {
    const std::vector<TooLongNumber> cases = {
        {"pass 99999999999", "FAIL line 2: bad count 99999999999"},
        {"tick 99999999999", "FAIL line 2: bad count 99999999999"},
        {"click FrmMain.Command1(99999999999)", "FAIL line 2: bad index in FrmMain.Command1(99999999999)"},
        {"expect frmAquire.datalog(1,99999999999) \"\"",
         "FAIL line 2: bad cell in frmAquire.datalog(1,99999999999)"},
        {"cell -99999999999 1", "FAIL line 2: cell needs ROW COL"},
        {"show var Config(99999999999)", "FAIL line 2: unknown variable Config(99999999999)"},
    };
    for (const TooLongNumber& c : cases) {
        SCOPED_TRACE(c.line);
        m_transcript.str("");
        std::filesystem::remove_all(m_home / "tavo.cfg");
        EXPECT_EQ(Run({"answer No OK", c.line, "expect FrmMain:visible \"True\""}), 1);
        EXPECT_NE(m_transcript.str().find(c.fail + "\n"), std::string::npos) << m_transcript.str();
    }
}

TEST_F(ScriptRunnerTest, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    const std::filesystem::path script = m_home / "marked.tavo";
    std::ofstream(script, std::ios::binary) << "\xEF\xBB\xBF"
                                               "answer No OK\nexpect FrmMain:visible \"True\"\n";
    EXPECT_EQ(RunScriptFile(script.string(), PathMapper(m_home, m_home / "drives"), m_transcript), 0)
        << m_transcript.str();
}

}  // namespace
}  // namespace tavo
