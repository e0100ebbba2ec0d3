#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TextFiles.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

class TextFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tavo-files-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "drives");
        files = TextFiles(PathMapper(root / "home", root / "drives"));
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path root;
    TextFiles files;
};

TEST_F(TextFilesTest, WritesCrLfAndKeepsBytesAsTheyAre) {
    ASSERT_TRUE(files.WriteLines("c:\\tavo\\a.txt", {"one", "", "caf\xE9 \x80"}));
    EXPECT_EQ(Bytes(root / "home" / "a.txt"), "one\r\n\r\ncaf\xE9 \x80\r\n");
    ASSERT_TRUE(files.WriteLines("c:\\tavo\\A.TXT", {"two"}));
    EXPECT_EQ(Bytes(root / "home" / "a.txt"), "two\r\n");
}

TEST_F(TextFilesTest, AppendsAndCreatesWhenMissing) {
    ASSERT_TRUE(files.AppendLine("c:\\tavo\\log.csv", "a"));
    ASSERT_TRUE(files.AppendLines("c:\\tavo\\LOG.csv", {"b", "c"}));
    EXPECT_EQ(Bytes(root / "home" / "log.csv"), "a\r\nb\r\nc\r\n");
}

TEST_F(TextFilesTest, ReadsLinesWithOrWithoutCarriageReturn) {
    Put(root / "home" / "mixed.txt", "a\r\nb\nc\r\n\r\nlast");
    const auto lines = files.ReadLines("c:\\tavo\\MIXED.TXT");
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b", "c", "", "last"}));
    Put(root / "home" / "binary.bin", std::string("x\0y\xFF\r\n", 6));
    EXPECT_EQ(files.ReadLines("c:\\tavo\\binary.bin")->at(0), std::string("x\0y\xFF", 4));
}

TEST_F(TextFilesTest, AByteOrderMarkAtTheStartIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";  // UTF-8, as some editors save
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {mark + "0707SL\r\nb\r\n", {"0707SL", "b"}},
        {mark, {}},
        {mark + "\r\n", {""}},
        {"a\r\n" + mark + "b\r\n", {"a", mark + "b"}},             // only at the start
        {mark.substr(0, 2) + "x\r\n", {mark.substr(0, 2) + "x"}},  // no whole mark
        {"ab", {"ab"}},                                            // shorter than a mark
    };
    for (const auto& c : cases) {
        Put(root / "home" / "marked.txt", c.bytes);
        EXPECT_EQ(files.ReadLines("c:\\tavo\\marked.txt"), c.lines) << c.bytes;
    }
}

TEST_F(TextFilesTest, MissingFilesAndFolders) {
    EXPECT_FALSE(files.ReadLines("c:\\tavo\\none.txt").has_value());
    EXPECT_FALSE(files.FileExists("c:\\tavo\\none.txt"));
    EXPECT_FALSE(files.ReadLines("c:\\tavo\\").has_value());  // a folder is no file
    EXPECT_FALSE(files.WriteLines("X:\\no\\such\\folder\\f.txt", {"a"}));
    EXPECT_FALSE(files.AppendLine("X:\\no\\such\\folder\\f.txt", "a"));
    EXPECT_FALSE(files.FolderExists("X:\\no"));
    ASSERT_TRUE(files.CreateFolders("X:\\New\\Sub"));
    EXPECT_TRUE(files.FolderExists("x:\\new\\sub"));
    EXPECT_FALSE(files.FolderHasFile("X:\\New\\Sub"));
    ASSERT_TRUE(files.WriteLines("X:\\new\\sub\\Readme.txt", {}));
    EXPECT_TRUE(files.FolderHasFile("x:\\NEW\\SUB"));
    EXPECT_TRUE(files.FolderHasFileNamed("x:\\new\\sub", "README.TXT"));
    EXPECT_TRUE(fs::is_regular_file(root / "drives" / "x" / "New" / "Sub" / "Readme.txt"));
}

TEST_F(TextFilesTest, RenamesThroughTheMapping) {
    ASSERT_TRUE(files.CreateFolders("Q:\\"));
    ASSERT_TRUE(files.WriteLines("Q:\\chl007", {"a"}));
    ASSERT_TRUE(files.Rename("q:\\CHL007", "Q:\\chl007Base"));
    EXPECT_TRUE(files.FileExists("Q:\\chl007base"));
    EXPECT_FALSE(files.FileExists("Q:\\chl007"));
    EXPECT_FALSE(files.Rename("Q:\\gone", "Q:\\other"));
}

}  // namespace
}  // namespace tavo
