#include "common/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>

namespace tavo {
namespace {

int OpenLockFile(const std::filesystem::path& file) {
    int descriptor;
    do {
        descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    // Another user's lock file may be readable only; a lock is taken on it all the same.
    if (descriptor < 0 && errno == EACCES)
        descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    return descriptor;
}

// "process PID on host HOST" from the two lines the holder wrote.
std::string Holder(int descriptor) {
    char bytes[512];
    const ssize_t read = ::pread(descriptor, bytes, sizeof bytes - 1, 0);
    const std::string text(bytes, read > 0 ? static_cast<std::size_t>(read) : 0);
    const std::size_t end = text.find('\n');
    const std::string host = text.substr(0, end);
    std::string pid = end == std::string::npos ? std::string() : text.substr(end + 1);
    if (const std::size_t pidEnd = pid.find('\n'); pidEnd != std::string::npos) pid.resize(pidEnd);
    if (host.empty() || pid.empty()) return "a process that has not written its name into it yet";
    return "process " + pid + " on host " + host;
}

void WriteHolder(int descriptor) {
    const std::string text = HostName() + "\n" + std::to_string(::getpid()) + "\n";
    if (::ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, text.data(), text.size(), 0);
    }
}

}  // namespace

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
    return name;
}

FolderLock::Result FolderLock::Take(const std::filesystem::path& file, std::string& holder, std::string* why) {
    std::error_code error;
    if (Held() && std::filesystem::equivalent(file, m_file, error)) return Result::Taken;
    const auto unavailable = [why](int code) {
        // A link at the lock file's name is refused by O_NOFOLLOW with ELOOP, whose words mislead.
        if (why) *why = code == ELOOP ? "it is a symbolic link" : std::generic_category().message(code);
        return Result::Unavailable;
    };
    const int descriptor = OpenLockFile(file);
    if (descriptor < 0) return unavailable(errno);
    int locked;
    do {
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int code = errno;
        const bool held = code == EWOULDBLOCK;
        if (held) holder = Holder(descriptor);
        ::close(descriptor);
        return held ? Result::HeldElsewhere : unavailable(code);
    }
    WriteHolder(descriptor);
    Release();
    m_descriptor = descriptor;
    m_file = file;
    return Result::Taken;
}

void FolderLock::Release() {
    if (m_descriptor < 0) return;
    ::close(m_descriptor);
    m_descriptor = -1;
    m_file.clear();
}

}  // namespace tavo
