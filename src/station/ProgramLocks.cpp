#include "station/ProgramLocks.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace tavo {
namespace {

std::string HeldText(std::string_view what, const std::filesystem::path& file, const std::string& holder) {
    return "Another TAvo is working " + std::string(what) + ": its lock " + file.string() + " is held by " +
           holder + ".  Close that TAvo, then click OK to try again; Cancel ends this TAvo.";
}

// Takes lock on file until it is taken or cannot be had at all; false when the analyst ends the program.
bool TakeOrAsk(Program& program, FolderLock& lock, const std::filesystem::path& file, std::string_view what) {
    for (;;) {
        std::string holder;
        if (lock.Take(file, holder) != FolderLock::Result::HeldElsewhere) return true;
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
    return TakeOrAsk(program, program.locks.home, file, "with this program folder");
}

bool LockDataFolder(Program& program) {
    const std::string& folder = program.shared.DataPath;
    if (folder.empty()) return true;
    const std::filesystem::path file = program.files.NativePath(folder + std::string(kLockFileName));
    // A data folder that is the program home is held by the home's lock already.
    std::error_code error;
    if (program.locks.home.Held() && std::filesystem::equivalent(file, program.locks.home.File(), error))
        return true;
    return TakeOrAsk(program, program.locks.dataFolder, file, "in the data folder " + folder);
}

}  // namespace tavo
