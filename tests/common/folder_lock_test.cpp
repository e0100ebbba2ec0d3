#include "common/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/FakeHost.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

std::string Us() {
    return "process " + std::to_string(getpid()) + " on host " + HostName();
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A second program is refused and told who holds the lock; once the first lets go, it takes it.
TEST(FolderLock, ASecondTakerIsToldWhoHoldsItUntilItIsLetGo) {
    test::TempHome home;
    const fs::path file = home.path / "tavo.lock";
    FolderLock first;
    FolderLock second;
    std::string holder;
    ASSERT_EQ(first.Take(file, holder), FolderLock::Result::Taken);
    EXPECT_EQ(first.Take(file, holder), FolderLock::Result::Taken);  // held already
    EXPECT_EQ(Bytes(file), HostName() + "\n" + std::to_string(getpid()) + "\n");
    EXPECT_EQ(second.Take(file, holder), FolderLock::Result::HeldElsewhere);
    EXPECT_EQ(holder, Us());
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_EQ(second.Take(file, holder), FolderLock::Result::Taken);
    EXPECT_TRUE(second.Held());
}

// The system lets go of the lock of a process that ended without releasing it (killed, crashed):
// the file it left behind, naming it, is taken over.
TEST(FolderLock, TheLockOfADeadProcessIsTakenOver) {
    test::TempHome home;
    const fs::path file = home.path / "tavo.lock";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static FolderLock lock;  // never released: the process is killed holding it
        std::string holder;
        const char taken = lock.Take(file, holder) == FolderLock::Result::Taken ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = write(ready[1], &taken, 1);
        pause();
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    FolderLock lock;
    std::string holder;
    EXPECT_EQ(lock.Take(file, holder), FolderLock::Result::HeldElsewhere);
    EXPECT_EQ(holder, "process " + std::to_string(child) + " on host " + HostName());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(lock.Take(file, holder), FolderLock::Result::Taken);
    EXPECT_EQ(Bytes(file), HostName() + "\n" + std::to_string(getpid()) + "\n");
}

TEST(FolderLock, AFolderWithoutRoomForALockFileLeavesItUntaken) {
    test::TempHome home;
    FolderLock lock;
    std::string holder;
    EXPECT_EQ(lock.Take(home.path / "no such folder" / "tavo.lock", holder), FolderLock::Result::Unavailable);
    fs::create_symlink(home.path / "elsewhere", home.path / "tavo.lock");  // never followed
    std::string why;
    EXPECT_EQ(lock.Take(home.path / "tavo.lock", holder, &why), FolderLock::Result::Unavailable);
    EXPECT_EQ(why, "it is a symbolic link");
    EXPECT_FALSE(fs::exists(home.path / "elsewhere"));
    EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace tavo
