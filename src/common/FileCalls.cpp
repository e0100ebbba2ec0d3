#include "common/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tavo {
namespace {

int OpenRetrying(const std::filesystem::path& path, int flags) {
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

FileStatus StatusFrom(const struct stat& status) {
    return {static_cast<std::int64_t>(status.st_size), static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint32_t>(status.st_mode),
            static_cast<std::uint64_t>(status.st_uid) << 32 | static_cast<std::uint64_t>(status.st_gid)};
}

}  // namespace

int FileCalls::OpenForAppend(const std::filesystem::path& file) {
    return OpenRetrying(file, O_WRONLY | O_APPEND);
}

int FileCalls::CreateForAppend(const std::filesystem::path& file) {
    return OpenRetrying(file, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
}

int FileCalls::CreateNew(const std::filesystem::path& file) {
    return OpenRetrying(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
}

int FileCalls::OpenFolder(const std::filesystem::path& folder) {
    return OpenRetrying(folder, O_RDONLY | O_DIRECTORY);
}

std::int64_t FileCalls::Write(int descriptor, const char* data, std::size_t size) {
    ssize_t written;
    do {
        written = ::write(descriptor, data, size);
    } while (written < 0 && errno == EINTR);
    return written;
}

FileStatus FileCalls::Status(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return {};
    return StatusFrom(status);
}

FileStatus FileCalls::StatusOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {};
    return StatusFrom(status);
}

bool FileCalls::MayWrite(const std::filesystem::path& file) {
    return ::access(file.c_str(), W_OK) == 0;
}

bool FileCalls::Truncate(int descriptor, std::int64_t size) {
    int result;
    do {
        result = ::ftruncate(descriptor, static_cast<off_t>(size));
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

bool FileCalls::SyncData(int descriptor) {
    return ::fdatasync(descriptor) == 0;
}

bool FileCalls::Sync(int descriptor) {
    return ::fsync(descriptor) == 0;
}

// A close interrupted by a signal has still released the descriptor, so it is not repeated.
bool FileCalls::Close(int descriptor) {
    return ::close(descriptor) == 0;
}

bool FileCalls::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileCalls::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool FileCalls::Remove(const std::filesystem::path& file) {
    return ::unlink(file.c_str()) == 0;
}

std::shared_ptr<FileCalls> SystemFileCalls() {
    static const std::shared_ptr<FileCalls> calls = std::make_shared<FileCalls>();
    return calls;
}

}  // namespace tavo
