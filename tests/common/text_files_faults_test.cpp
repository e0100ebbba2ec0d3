#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/FileCalls.h"
#include "common/TextFiles.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

// The machine's calls, any of which can be made to fail; a full disk takes a number of bytes and
// then refuses the rest. Every call is noted, with the device the folders seem to be on.
class FaultyCalls : public FileCalls {
public:
    enum class Fault { None, Write, DiskFull, SyncData, Sync, Close, Rename };

    Fault fault = Fault::None;
    std::int64_t roomLeft = 3;       // bytes a full disk still takes
    std::uint64_t folderDevice = 0;  // 0: the real one
    fs::path plantLinkTo;            // a link to it appears under the next new file's name first
    std::vector<std::string> calls;
    int appendOpens = 0;

    int OpenForAppend(const fs::path& file) override {
        ++appendOpens;
        return FileCalls::OpenForAppend(file);
    }
    int CreateNew(const fs::path& file) override {
        if (!plantLinkTo.empty()) {
            fs::create_symlink(plantLinkTo, file);
            plantLinkTo.clear();
        }
        return FileCalls::CreateNew(file);
    }

    int OpenFolder(const fs::path& folder) override {
        calls.push_back("OpenFolder");
        const int descriptor = FileCalls::OpenFolder(folder);
        if (descriptor >= 0) m_folders.push_back(descriptor);
        return descriptor;
    }
    FileStatus Status(int descriptor) override {
        FileStatus status = FileCalls::Status(descriptor);
        if (folderDevice != 0 && IsFolder(descriptor)) status.device = folderDevice;
        return status;
    }
    std::int64_t Write(int descriptor, const char* data, std::size_t size) override {
        calls.push_back("Write");
        if (fault == Fault::Write) return -1;
        if (fault == Fault::DiskFull) {
            if (roomLeft <= 0) return -1;
            const auto taken = std::min<std::int64_t>(roomLeft, static_cast<std::int64_t>(size));
            roomLeft -= taken;
            return FileCalls::Write(descriptor, data, static_cast<std::size_t>(taken));
        }
        return FileCalls::Write(descriptor, data, size);
    }
    bool SyncData(int descriptor) override {
        calls.push_back("SyncData");
        return FileCalls::SyncData(descriptor) && fault != Fault::SyncData;
    }
    bool Sync(int descriptor) override {
        calls.push_back(IsFolder(descriptor) ? "SyncFolder" : "Sync");
        return FileCalls::Sync(descriptor) && fault != Fault::Sync;
    }
    bool Close(int descriptor) override {
        if (IsFolder(descriptor))
            std::erase(m_folders, descriptor);
        else
            calls.push_back("Close");
        return FileCalls::Close(descriptor) && fault != Fault::Close;
    }
    bool Rename(const fs::path& from, const fs::path& to) override {
        calls.push_back("Rename");
        return fault != Fault::Rename && FileCalls::Rename(from, to);
    }

private:
    bool IsFolder(int descriptor) const {
        return std::find(m_folders.begin(), m_folders.end(), descriptor) != m_folders.end();
    }
    std::vector<int> m_folders;
};

using Fault = FaultyCalls::Fault;

class TextFilesFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tavo-faults-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        folder = root / "drives" / "q" / "chl";
        fs::create_directories(folder);
        calls = std::make_shared<FaultyCalls>();
        files = TextFiles(PathMapper(root / "home", root / "drives"), calls);
    }
    void TearDown() override { fs::remove_all(root); }

    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    fs::path folder;
    std::shared_ptr<FaultyCalls> calls;
    TextFiles files;
};

struct FaultCase {
    const char* name;
    Fault fault;
};

const FaultCase kAppendFaults[] = {
    {"write refused", Fault::Write},
    {"disk full in the middle of the line", Fault::DiskFull},
    {"data not synced", Fault::SyncData},
    {"error reported at close", Fault::Close},
};

// A failed append leaves the file as it was, so Cancel loses only the line and OK writes it once.
TEST_F(TextFilesFaultsTest, FailedAppendLeavesTheFileAsItWasAndTheRetryWritesTheLineOnce) {
    for (const FaultCase& fault : kAppendFaults) {
        SCOPED_TRACE(fault.name);
        Put(folder / "chl007.csv", "header\r\n");
        calls->fault = fault.fault;
        calls->roomLeft = 3;
        EXPECT_FALSE(files.AppendLines("Q:\\chl\\chl007.csv", {"007,1,Save Rb,1.86002", "second"}));
        EXPECT_EQ(Bytes(folder / "chl007.csv"), "header\r\n");
        calls->fault = Fault::None;
        EXPECT_TRUE(files.AppendLine("Q:\\chl\\chl007.csv", "007,1,Save Rb,1.86002"));
        EXPECT_EQ(Bytes(folder / "chl007.csv"), "header\r\n007,1,Save Rb,1.86002\r\n");
    }
}

// A log appended to at every tick stays open while its name leads to the file as it was: an
// append is a write and a sync. Whatever happened to the name meanwhile, the line goes where an
// append that opened the file anew would put it, or nowhere when the name leads nowhere.
TEST_F(TextFilesFaultsTest, AKeptLogTakesTheNextLineWhereAFreshOpenWouldPutIt) {
    using Kept = TextFiles::Kept;
    const fs::path log = folder / "chl007.csv";
    const fs::path moved = folder / "chl007.old";
    const struct {
        const char* what;
        std::function<void()> change;
        Kept result;
        const char* logAfter;  // nullptr: no file of the name
        int opens;
    } cases[] = {
        {"nothing", [] {}, Kept::Written, "header\r\n1\r\n2\r\n", 0},
        {"removed", [&] { fs::remove(log); }, Kept::Missing, nullptr, 1},
        {"renamed", [&] { fs::rename(log, moved); }, Kept::Missing, nullptr, 1},
        {"replaced by another file",
         [&] {
             Put(folder / "new", "other\r\n");
             fs::rename(log, moved);
             fs::rename(folder / "new", log);
         },
         Kept::Written, "other\r\n2\r\n", 1},
        {"replaced by another file of the same mode and owner",
         [&] {
             Put(folder / "new", "other\r\n");
             fs::permissions(folder / "new",
                             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             fs::rename(log, moved);
             fs::rename(folder / "new", log);
         },
         Kept::Written, "other\r\n2\r\n", 1},
        {"given another mode", [&] { fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write); },
         Kept::Written, "header\r\n1\r\n2\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(moved);
        Put(log, "header\r\n");
        fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        ASSERT_EQ(files.AppendLinesKept(log, {"1"}), Kept::Written);
        calls->calls.clear();
        calls->appendOpens = 0;
        c.change();
        EXPECT_EQ(files.AppendLinesKept(log, {"2"}), c.result);
        EXPECT_EQ(calls->appendOpens, c.opens);
        if (c.logAfter)
            EXPECT_EQ(Bytes(log), c.logAfter);
        else
            EXPECT_FALSE(fs::exists(log));
        if (fs::exists(moved)) EXPECT_EQ(Bytes(moved), "header\r\n1\r\n") << "the old file takes no more";
        if (c.opens == 0) EXPECT_EQ(calls->calls, (std::vector<std::string>{"Write", "SyncData"}));
    }
}

// A kept log whose write fails is left as it was and opened anew for the retry, which writes the
// line once.
TEST_F(TextFilesFaultsTest, AFailedAppendToAKeptLogLeavesItAsItWasAndOpensItAgain) {
    using Kept = TextFiles::Kept;
    const fs::path log = folder / "chl007.csv";
    for (const FaultCase& fault : kAppendFaults) {
        if (fault.fault == Fault::Close) continue;  // a kept log is not closed after its lines
        SCOPED_TRACE(fault.name);
        Put(log, "header\r\n");
        ASSERT_EQ(files.AppendLinesKept(log, {"1"}), Kept::Written);
        calls->fault = fault.fault;
        calls->roomLeft = 3;
        EXPECT_EQ(files.AppendLinesKept(log, {"007,1,Save Rb,1.86002", "second"}), Kept::Failed);
        EXPECT_EQ(Bytes(log), "header\r\n1\r\n");
        calls->fault = Fault::None;
        calls->appendOpens = 0;
        EXPECT_EQ(files.AppendLinesKept(log, {"007,1,Save Rb,1.86002"}), Kept::Written);
        EXPECT_EQ(calls->appendOpens, 1);
        EXPECT_EQ(Bytes(log), "header\r\n1\r\n007,1,Save Rb,1.86002\r\n");
    }
}

TEST_F(TextFilesFaultsTest, FailedAppendToAMissingFileCreatesNothing) {
    calls->fault = Fault::DiskFull;
    EXPECT_FALSE(files.AppendLine("Q:\\chl\\chl007.tmp", "a line"));
    EXPECT_TRUE(FolderNames().empty());
}

const FaultCase kReplaceFaults[] = {
    {"write refused", Fault::Write},   {"disk full in the middle", Fault::DiskFull},
    {"not synced", Fault::Sync},       {"error reported at close", Fault::Close},
    {"rename refused", Fault::Rename},
};

TEST_F(TextFilesFaultsTest, FailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
    for (const FaultCase& fault : kReplaceFaults) {
        SCOPED_TRACE(fault.name);
        Put(folder / "chl007", "old 1\r\nold 2\r\n");
        calls->fault = fault.fault;
        calls->roomLeft = 9;
        EXPECT_FALSE(files.WriteLines("Q:\\chl\\chl007", {"new 1", "new 2", "new 3"}));
        EXPECT_EQ(Bytes(folder / "chl007"), "old 1\r\nold 2\r\n");
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"chl007"});
    }
    calls->fault = Fault::None;
    ASSERT_TRUE(files.WriteLines("Q:\\chl\\CHL007", {"new 1"}));
    EXPECT_EQ(Bytes(folder / "chl007"), "new 1\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"chl007"});
}

// The data is on the disk before the writer returns; a replacement is on the disk before it is
// renamed into place, and the folder's new entry after.
TEST_F(TextFilesFaultsTest, SyncsBeforeReturningAndBeforeRenaming) {
    Put(folder / "chl007.csv", "header\r\n");
    ASSERT_TRUE(files.AppendLine("Q:\\chl\\chl007.csv", "line"));
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"Write", "SyncData", "Close"}));
    calls->calls.clear();
    ASSERT_TRUE(files.WriteLines("Q:\\chl\\chl007", {"a", "b"}));
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"OpenFolder", "Write", "Sync", "Close", "Rename",
                                                      "OpenFolder", "SyncFolder"}));
    // A new file is renamed into place with its first lines: a crash never leaves it empty.
    calls->calls.clear();
    ASSERT_TRUE(files.AppendLine("Q:\\chl\\chl007.tmp", "line"));
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"OpenFolder", "Write", "Sync", "Close", "Rename",
                                                      "OpenFolder", "SyncFolder"}));
}

// A save of several files holds the folder syncs: every file's bytes reach the disk before it is
// renamed, each folder is synced once at the end, and a question meanwhile finds none held.
TEST_F(TextFilesFaultsTest, HeldFolderSyncsSyncEachFolderOnceAtTheEnd) {
    fs::create_directories(root / "home");
    Put(folder / "chl007", "old\r\n");
    files.HoldFolderSyncs();
    ASSERT_TRUE(files.WriteLines("Q:\\chl\\chl007", {"a"}));
    ASSERT_TRUE(files.WriteLines("Q:\\chl\\chl007.htm", {"b"}));
    ASSERT_TRUE(files.AppendLine("c:\\tavo\\tavo.007", "c"));
    ASSERT_TRUE(files.Rename("Q:\\chl\\chl007.htm", "Q:\\chl\\chl007.html"));
    const auto count = [&](const char* call) {
        return std::count(calls->calls.begin(), calls->calls.end(), call);
    };
    EXPECT_EQ(count("Sync"), 3) << "each file before its rename";
    EXPECT_EQ(count("SyncFolder"), 0);
    files.SyncHeldFolders();
    EXPECT_EQ(count("SyncFolder"), 2) << "the data folder and the program home, once each";
    EXPECT_EQ(Bytes(folder / "chl007"), "a\r\n");
    EXPECT_EQ(Bytes(root / "home" / "tavo.007"), "c\r\n");
    calls->calls.clear();
    ASSERT_TRUE(files.WriteLines("Q:\\chl\\chl007", {"d"}));
    EXPECT_EQ(count("SyncFolder"), 1) << "held no longer";
}

TEST_F(TextFilesFaultsTest, KeepsTheModeOfAReplacedFile) {
    Put(folder / "tavo.cfg", "old\r\n");
    fs::permissions(folder / "tavo.cfg", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(files.WriteLines("Q:\\chl\\tavo.cfg", {"new"}));
    EXPECT_EQ(fs::status(folder / "tavo.cfg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A share unmounted under the program leaves an empty mount point on another device; a log must
// not start again there without its header. Mounted again, with its files, it takes new files.
TEST_F(TextFilesFaultsTest, AVanishedShareIsAFailedWriteNotANewFile) {
    ASSERT_TRUE(files.AppendLine("Q:\\chl\\chl007.csv", "header"));
    ASSERT_TRUE(files.AppendLine("Q:\\chl\\chl007.tmp", "line 1"));

    fs::remove_all(folder);
    EXPECT_FALSE(files.AppendLine("Q:\\chl\\chl007.tmp", "line 2"));
    EXPECT_FALSE(fs::exists(root / "drives" / "q" / "chl"));

    fs::create_directories(folder);
    calls->folderDevice = 424242;
    EXPECT_FALSE(files.AppendLine("Q:\\chl\\chl007.tmp", "line 2"));
    EXPECT_FALSE(files.WriteLines("Q:\\chl\\chl007", {"station"}));
    EXPECT_TRUE(FolderNames().empty());

    Put(folder / "chl007.csv", "header\r\nline 1\r\n");
    EXPECT_TRUE(files.AppendLine("Q:\\chl\\chl007.tmp", "line 2"));
    EXPECT_EQ(Bytes(folder / "chl007.tmp"), "line 2\r\n");
}

// Another user of a shared folder may plant a link where the temporary file of a replace goes, so
// that the station report would be written into any file the program can write.
TEST_F(TextFilesFaultsTest, ALinkPlantedForTheTemporaryFileIsNeverWrittenThrough) {
    const fs::path victim = root / "victim";
    Put(victim, "precious\r\n");
    fs::create_symlink(victim, folder / ".chl007.tavo-new");  // a name the program might have used
    ASSERT_TRUE(files.WriteLines("Q:\\chl\\chl007", {"station"}));
    calls->plantLinkTo = victim;  // one that wins the race for the very name chosen
    ASSERT_TRUE(files.WriteLines("Q:\\chl\\chl007", {"station again"}));
    EXPECT_EQ(Bytes(victim), "precious\r\n");
    EXPECT_FALSE(fs::is_symlink(folder / "chl007"));
    EXPECT_EQ(Bytes(folder / "chl007"), "station again\r\n");
}

// A file the program makes anew has its link replaced; one the analyst keeps is written where its
// link leads. A link to nowhere is replaced either way.
TEST_F(TextFilesFaultsTest, AReplacedFileWritesThroughItsLinkOnlyWhenAsked) {
    const struct {
        AtLink atLink;
        bool dangling;
        bool throughLink;
    } cases[] = {
        {AtLink::ReplaceLink, false, false},
        {AtLink::ReplaceLink, true, false},
        {AtLink::WriteTarget, false, true},
        {AtLink::WriteTarget, true, false},
    };
    for (const auto& c : cases) {
        const std::string story = std::string(c.atLink == AtLink::ReplaceLink ? "replace" : "follow") +
                                  (c.dangling ? ", a link to nowhere" : "");
        const fs::path target = root / "elsewhere";
        fs::remove(target);
        if (!c.dangling) Put(target, "kept elsewhere\r\n");
        fs::remove(folder / "0707SL_odv.txt");
        fs::create_symlink(target, folder / "0707SL_odv.txt");
        ASSERT_TRUE(files.WriteLines("Q:\\chl\\0707SL_odv.txt", {"new"}, c.atLink)) << story;
        EXPECT_EQ(fs::is_symlink(folder / "0707SL_odv.txt"), c.throughLink) << story;
        EXPECT_EQ(Bytes(folder / "0707SL_odv.txt"), "new\r\n") << story;
        if (!c.dangling) EXPECT_EQ(Bytes(target), c.throughLink ? "new\r\n" : "kept elsewhere\r\n") << story;
    }
}

// Temporary files left by a program killed before its rename are cleared, but only those older
// than this program: a newer one may be another program's, being written now.
TEST_F(TextFilesFaultsTest, TemporaryFilesLeftFromBeforeTheStartAreRemoved) {
    const struct {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {".chl007.aB3xZ9.tavo-new", true, true},
        {".chl005.csv.000000.tavo-new", true, true},
        {".chl007.Qw12er.tavo-new", false, false},  // written since the start
        {".notes.abc.tavo-new", true, false},       // not of the program's pattern
        {"chl007.aB3xZ9.tavo-new", true, false},    // no dot in front
        {".chl007.link00.tavo-new", true, false},   // a link, not a file the program made
        {"chl006", true, false},
    };
    for (const auto& c : cases) {
        const fs::path path = folder / c.name;
        if (std::string_view(c.name).find("link") != std::string_view::npos)
            fs::create_symlink(root / "elsewhere", path);
        else
            Put(path, "part");
        if (!c.old) continue;
        const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), hourAgo, AT_SYMLINK_NOFOLLOW), 0) << c.name;
    }
    ASSERT_TRUE(files.WriteLines("Q:\\chl\\chl007", {"station"}));
    for (const auto& c : cases)
        EXPECT_EQ(!fs::exists(fs::symlink_status(folder / c.name)), c.removed) << c.name;
}

TEST_F(TextFilesFaultsTest, AFirstFileInAnEmptyFolderIsCreated) {
    EXPECT_TRUE(files.AppendLine("Q:\\chl\\chl007.csv", "header"));
    EXPECT_EQ(Bytes(folder / "chl007.csv"), "header\r\n");
}

}  // namespace
}  // namespace tavo
