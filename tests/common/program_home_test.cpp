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
