#pragma once

#include <filesystem>
#include <string>

namespace tavo {

// An exclusive flock on a lock file, held for as long as the object holds it. The file names the
// host and process that hold it, for the program that is refused. The system lets go of the lock
// when the process ends, however it ends, so a lock file left by a dead process is taken over.
class FolderLock {
public:
    enum class Result {
        Taken,
        HeldElsewhere,  // by another process, or another program in this one
        Unavailable,    // the file cannot be opened or locked there: nothing to go by
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock file at file (a native path), created when missing, never through a link.
    // Held elsewhere, holder says by whom: "process 123 on host seabird"; unavailable, why says what
    // the system reported ("No locks available").
    Result Take(const std::filesystem::path& file, std::string& holder, std::string* why = nullptr);
    void Release();

    bool Held() const { return m_descriptor >= 0; }
    const std::filesystem::path& File() const { return m_file; }

private:
    int m_descriptor = -1;
    std::filesystem::path m_file;
};

// This machine's name, as a lock file gives it.
std::string HostName();

}  // namespace tavo
