#include "station/ProgramLocks.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace tavo {
namespace {

std::string HeldText(std::string_view what, const std::filesystem::path& file, const std::string& holder) {
    return "Another TAvo is working " + std::string(what) + ": its lock " + file.string() + " is held by " +
           holder + ".  Close that TAvo, then click OK to try again; Cancel ends this TAvo.";
}

std::string UnlockableText(std::string_view folder, const std::filesystem::path& file, const std::string& why) {
    return "The " + std::string(folder) + " cannot be locked: its lock file " + file.string() +
           " cannot be taken (" + why +
           "). Another TAvo working there would not be stopped, and the two would mix their reading logs "
           "and station files.  Yes works on without the lock; No ends this TAvo.";
}

// Where no lock can be had (a file system without locks, a link at the lock file's name) the
// analyst decides, once per lock file, whether to work on without one.
bool GoOnWithoutLock(Program& program, const std::filesystem::path& file, std::string_view folder,
                     const std::string& why) {
    std::error_code error;
    // A folder that is not there holds nothing to mix; its own writers say so.
    if (!std::filesystem::is_directory(file.parent_path(), error)) return true;
    auto& without = program.locks.goneOnWithout;
    if (std::find(without.begin(), without.end(), file) != without.end()) return true;
    if (Ask(program, UnlockableText(folder, file, why), std::string(kUnlockableTitle), Buttons::YesNo,
            Icon::Warning) != Answer::Yes) {
        EndProgram(program, 1);
        return false;
    }
    without.push_back(file);
    return true;
}

// Takes lock on file until it is taken, or the analyst goes on without it; false when the analyst
// ends the program.
bool TakeOrAsk(Program& program, FolderLock& lock, const std::filesystem::path& file, std::string_view what,
               std::string_view folder) {
    for (;;) {
        std::string holder;
        std::string why;
        const FolderLock::Result result = lock.Take(file, holder, &why);
        if (result == FolderLock::Result::Taken) return true;
        if (result == FolderLock::Result::Unavailable) return GoOnWithoutLock(program, file, folder, why);
        if (Ask(program, HeldText(what, file, holder), std::string(kProgramRunningTitle), Buttons::OKCancel,
                Icon::Warning) != Answer::OK) {
            EndProgram(program, 1);
            return false;
        }
    }
}

}  // namespace

bool LockProgramHome(Program& program) {
    const std::filesystem::path file = program.files.NativePath(kHomeLockPath);
    return TakeOrAsk(program, program.locks.home, file, "with this program folder",
                     "program folder " + file.parent_path().string());
}

bool LockDataFolder(Program& program) {
    const std::string& folder = program.shared.DataPath;
    if (folder.empty()) return true;
    const std::filesystem::path file = program.files.NativePath(folder + std::string(kLockFileName));
    // A data folder that is the program home is held by the home's lock already.
    std::error_code error;
    if (program.locks.home.Held() && std::filesystem::equivalent(file, program.locks.home.File(), error))
        return true;
    return TakeOrAsk(program, program.locks.dataFolder, file, "in the data folder " + folder,
                     "data folder " + folder);
}

}  // namespace tavo
