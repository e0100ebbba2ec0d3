#include "station/ProgramLocks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/MainMenu.h"
#include "station/LoadStation.h"
#include "support/FakeHost.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

std::string HeldBy() {
    return "process " + std::to_string(getpid()) + " on host " + HostName();
}

// A second program beside the first one: the same home, or one of its own, and the same drives.
struct SecondProgram {
    SecondProgram(const test::TempHome& first, bool ownHome)
        : program(host, TextFiles(PathMapper(ownHome ? own.path : first.path, first.path / "drives"))) {}

    test::TempHome own;
    test::FakeHost host;
    Program program;
};

TEST(ProgramLocks, ASecondProgramOnTheSameHomeIsRefusedByNameAndEndsOnCancel) {
    test::TestProgram first;
    ASSERT_TRUE(LockProgramHome(first.program));
    SecondProgram second(first.home, false);
    second.host.answers = {Answer::Cancel};
    LoadMainMenu(second.program);
    ASSERT_EQ(second.host.messages.size(), 1u);
    EXPECT_EQ(second.host.messages[0].text, "Another TAvo is working with this program folder: its lock " +
                                                (first.home.path / "tavo.lock").string() + " is held by " +
                                                HeldBy() +
                                                ".  Close that TAvo, then click OK to try again; Cancel ends "
                                                "this TAvo.");
    EXPECT_EQ(second.host.messages[0].title, kProgramRunningTitle);
    EXPECT_EQ(second.host.messages[0].buttons, Buttons::OKCancel);
    EXPECT_TRUE(second.host.quit);
    EXPECT_EQ(second.host.exitCode, 1);
    EXPECT_FALSE(second.program.screens.FrmMain.visible);
    EXPECT_FALSE(first.home.Exists("tavo.cfg"));  // nothing written meanwhile
}

TEST(ProgramLocks, OkTriesAgainAndTakesTheLockTheFirstProgramLetGo) {
    test::TestProgram first;
    ASSERT_TRUE(LockProgramHome(first.program));
    SecondProgram second(first.home, false);
    second.host.answers = {Answer::OK};
    second.host.whileAsked = [&] { first.program.locks.home.Release(); };
    EXPECT_TRUE(LockProgramHome(second.program));
    EXPECT_EQ(second.host.messages.size(), 1u);
    EXPECT_FALSE(second.host.quit);
    EXPECT_TRUE(second.program.locks.home.Held());
}

// Two programs with homes of their own on one data folder: the second is refused at its station load.
TEST(ProgramLocks, TheDataFolderIsLockedAtEveryStationLoad) {
    test::TestProgram first;
    first.home.Write("drives/x/chl/chl007", "");
    first.program.shared.DataPath = "X:\\chl\\";
    ASSERT_TRUE(LockProgramHome(first.program));
    ASSERT_TRUE(LockDataFolder(first.program));

    SecondProgram second(first.home, true);
    ASSERT_TRUE(LockProgramHome(second.program));
    second.program.shared.DataPath = "X:\\chl\\";
    second.host.answers = {Answer::Cancel};
    std::string path = "X:\\chl\\chl007";
    EXPECT_FALSE(LoadStation(second.program, path));
    ASSERT_EQ(second.host.messages.size(), 1u);
    EXPECT_EQ(second.host.messages[0].text,
              "Another TAvo is working in the data folder X:\\chl\\: its lock " +
                  (first.home.path / "drives/x/chl/tavo.lock").string() + " is held by " + HeldBy() +
                  ".  Close that TAvo, then click OK to try again; Cancel ends this TAvo.");
    EXPECT_TRUE(second.host.quit);

    // The first moves to another data folder at its next load: the old one is free again.
    first.home.Write("drives/x/other/chl007", "");
    first.program.shared.DataPath = "X:\\other\\";
    ASSERT_TRUE(LockDataFolder(first.program));
    SecondProgram third(first.home, true);
    third.program.shared.DataPath = "X:\\chl\\";
    EXPECT_TRUE(LockDataFolder(third.program));
    EXPECT_TRUE(third.host.messages.empty());
}

// Where no lock can be taken (here a link at the lock file's name; a file system without locks
// answers the same way) the analyst is told so and chooses: Yes works on without the lock and is not
// asked again for that folder, No ends the program. What the link names is never created.
TEST(ProgramLocks, AFolderThatCannotBeLockedIsSaidAndTheAnalystChoosesToGoOn) {
    for (const bool home : {true, false})
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            SCOPED_TRACE(std::string(home ? "the home" : "the data folder") +
                         (answer == Answer::Yes ? ", yes" : ", no"));
            test::TestProgram t;
            t.program.shared.DataPath = "X:\\chl\\";
            const fs::path folder = home ? t.home.path : t.home.path / "drives/x/chl";
            fs::create_directories(folder);
            fs::create_symlink(t.home.path / "elsewhere", folder / "tavo.lock");
            if (!home) ASSERT_TRUE(LockProgramHome(t.program));
            const auto lock = [&] { return home ? LockProgramHome(t.program) : LockDataFolder(t.program); };
            t.host.answers = {answer};
            EXPECT_EQ(lock(), answer == Answer::Yes);
            ASSERT_EQ(t.host.messages.size(), 1u);
            EXPECT_EQ(t.host.messages[0].text,
                      std::string("The ") + (home ? "program folder " + t.home.path.string() : "data folder X:\\chl\\") +
                          " cannot be locked: its lock file " + (folder / "tavo.lock").string() +
                          " cannot be taken (it is a symbolic link). Another TAvo working there would not be "
                          "stopped, and the two would mix their reading logs and station files.  Yes works on "
                          "without the lock; No ends this TAvo.");
            EXPECT_EQ(t.host.messages[0].title, kUnlockableTitle);
            EXPECT_EQ(t.host.messages[0].buttons, Buttons::YesNo);
            EXPECT_EQ(t.host.quit, answer == Answer::No);
            EXPECT_FALSE(fs::exists(t.home.path / "elsewhere"));
            if (answer == Answer::No) continue;
            EXPECT_TRUE(lock());  // the next station load: asked once
            EXPECT_EQ(t.host.messages.size(), 1u);
        }
}

// A data folder that is the program home, or one that is not there, refuses nobody.
TEST(ProgramLocks, AHomeAsDataFolderOrAFolderWithoutALockFileIsWorkedIn) {
    test::TestProgram t;
    ASSERT_TRUE(LockProgramHome(t.program));
    for (const char* folder : {"c:\\tavo\\", "C:\\TAVO\\", "X:\\missing\\"}) {
        t.program.shared.DataPath = folder;
        EXPECT_TRUE(LockDataFolder(t.program)) << folder;
    }
    EXPECT_TRUE(t.host.messages.empty());
}

}  // namespace
}  // namespace tavo
