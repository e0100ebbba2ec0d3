#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Paths.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tavo-paths-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "drives" / "q" / "Quarn" / "2007" / "0707" / "chl");
        std::ofstream(root / "drives" / "q" / "Quarn" / "2007" / "0707" / "chl" / "Chl007") << "x";
        std::ofstream(root / "home" / "TAVO.CFG") << "x";
        mapper = PathMapper(root / "home", root / "drives");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    PathMapper mapper;
};

struct MapCase {
    std::string text;
    std::string expected;  // below root
};

TEST_F(PathsTest, MapsWindowsTextsMatchingExistingNamesWithoutRegardToCase) {
    const std::vector<MapCase> cases = {
        {"c:\\tavo\\tavo.cfg", "home/TAVO.CFG"},
        {"C:\\TAVO\\Tavo.Cfg", "home/TAVO.CFG"},
        {"c:/tavo/tavo.cfg", "home/TAVO.CFG"},
        {"c:\\tavo\\tavo.007", "home/tavo.007"},
        {"c:\\tavo\\", "home"},
        {"c:\\tavo", "home"},
        {"Q:\\quarn\\2007\\0707\\chl\\chl007", "drives/q/Quarn/2007/0707/chl/Chl007"},
        {"q:\\QUARN\\2007\\0707\\CHL\\CHL007", "drives/q/Quarn/2007/0707/chl/Chl007"},
        {"Q:\\quarn\\2007\\0707\\chl\\0707SLblnk", "drives/q/Quarn/2007/0707/chl/0707SLblnk"},
        {"Q:\\quarn\\2008\\New\\File", "drives/q/Quarn/2008/New/File"},
        {"D:\\backup\\", "drives/d/backup"},
        {"c:\\tavoX\\a", "drives/c/tavoX/a"},
        {"  Q:\\quarn\\  ", "drives/q/Quarn"},
        {"Q:\\quarn\\.\\2007\\..\\2007\\0707", "drives/q/Quarn/2007/0707"},
        {"Q:\\..\\..\\etc\\passwd", "drives/q/etc/passwd"},
        {"c:\\tavo\\..\\..\\x", "home/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(mapper.Map(c.text), root / c.expected) << c.text;
}

TEST_F(PathsTest, WithListingsKeptEachFolderIsListedOnceAndNamesStillMatchWithoutRegardToCase) {
    const fs::path chl = root / "drives" / "q" / "Quarn" / "2007" / "0707" / "chl";
    {
        const ListingsKept kept(mapper);
        const PathMapper copy = mapper;  // the copies of a mapper share its listings
        EXPECT_EQ(copy.Map("Q:\\quarn\\2007\\0707\\chl\\CHL007"), chl / "Chl007");
        EXPECT_EQ(mapper.Map("q:\\QUARN\\2007\\0707\\CHL\\chl007.htm"), chl / "chl007.htm");
        // A name made after its folder was listed is not looked for again: listings are for runs
        // that change nothing where they look.
        std::ofstream(chl / "CHL008") << "x";
        EXPECT_EQ(mapper.Map("Q:\\quarn\\2007\\0707\\chl\\chl008"), chl / "chl008");
    }
    EXPECT_EQ(mapper.Map("Q:\\quarn\\2007\\0707\\chl\\chl008"), chl / "CHL008");
}

TEST_F(PathsTest, PathsWithoutDriveLetterAreNativePaths) {
    const std::string native = (root / "drives" / "q" / "quarn" / "2007").string();
    EXPECT_EQ(mapper.Map(native), root / "drives" / "q" / "Quarn" / "2007");
    EXPECT_EQ(mapper.Map("/"), fs::path("/"));
}

TEST_F(PathsTest, ARelativePathBelongsToTheProgramHomeNotTheWorkingFolder) {
    const fs::path cwd = fs::current_path();
    fs::current_path(root);
    EXPECT_EQ(mapper.Map("tavo.cfg"), root / "home" / "TAVO.CFG");
    EXPECT_EQ(mapper.Map("data\\chl\\chl007"), root / "home" / "data" / "chl" / "chl007");
    EXPECT_EQ(mapper.Map("..\\..\\etc\\passwd"), root / "home" / "etc" / "passwd");
    fs::current_path(cwd);
}

TEST_F(PathsTest, NamesBeyondAsciiBecomeUtf8Names) {
    // "Océan" in Windows-1252
    EXPECT_EQ(mapper.Map("Q:\\Oc\xE9"
                         "an"),
              root / "drives" / "q" /
                  "Oc\xC3\xA9"
                  "an");
}

}  // namespace
}  // namespace tavo
