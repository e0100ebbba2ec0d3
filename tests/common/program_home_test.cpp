#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ProgramHome.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

TEST(ProgramHome, CreatesAMissingHome) {
    const fs::path root = fs::temp_directory_path() / ("tavo-home-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::string error;
    EXPECT_TRUE(PrepareHome(root / "a" / "b", error)) << error;
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_TRUE(fs::is_empty(root / "a" / "b"));  // the write probe is gone again
    fs::remove_all(root);
}

// The write probe is a new file of its own: a link at its name (to a file or to nowhere) or a probe
// left behind is taken away, and what a link named is never touched.
TEST(ProgramHome, TheWriteProbeNeverWritesThroughALinkAtItsName) {
    const fs::path root = fs::temp_directory_path() / ("tavo-home-probe-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "home");
    std::ofstream(root / "victim") << "precious";
    for (const char* left : {"link", "dangling link", "file"}) {
        const fs::path probe = root / "home" / ".tavo-write-test";
        if (std::string(left) == "file")
            std::ofstream(probe) << "left by a killed program";
        else
            fs::create_symlink(std::string(left) == "link" ? root / "victim" : root / "nowhere", probe);
        std::string error;
        EXPECT_TRUE(PrepareHome(root / "home", error)) << left << ": " << error;
        EXPECT_FALSE(fs::exists(fs::symlink_status(probe))) << left;
        EXPECT_FALSE(fs::exists(root / "nowhere")) << left;
    }
    std::ifstream in(root / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    fs::remove_all(root);
}

TEST(ProgramHome, AHomeThatCannotBeCreatedSaysWhy) {
    const fs::path root = fs::temp_directory_path() / ("tavo-home-file-" + std::to_string(getpid()));
    std::ofstream(root) << "a file, not a folder";
    for (const fs::path& home : {root / "home", root, fs::path("/proc/tavo-test-home")}) {
        std::string error;
        EXPECT_FALSE(PrepareHome(home, error)) << home;
        EXPECT_NE(error.find(home.string()), std::string::npos) << error;
    }
    fs::remove(root);
}

TEST(ProgramHome, OptionBeatsEnvironment) {
    EXPECT_EQ(ResolveHome("/tmp/h"), fs::path("/tmp/h"));
    EXPECT_EQ(ResolveDrives("/tmp/d", "/tmp/h"), fs::path("/tmp/d"));
    ::setenv("TAVO_HOME", "/tmp/env-home", 1);
    ::setenv("TAVO_DRIVES", "", 1);
    EXPECT_EQ(ResolveHome(""), fs::path("/tmp/env-home"));
    EXPECT_EQ(ResolveDrives("", "/tmp/env-home"), fs::path("/tmp/env-home/drives"));
    ::unsetenv("TAVO_HOME");
    const char* userHome = std::getenv("HOME");
    const std::string saved = userHome ? userHome : "";
    ::setenv("HOME", "/tmp/user", 1);
    EXPECT_EQ(ResolveHome(""), fs::path("/tmp/user/.local/share/tavo"));
    ::setenv("HOME", saved.c_str(), 1);
    ::unsetenv("TAVO_DRIVES");
}

}  // namespace
}  // namespace tavo
