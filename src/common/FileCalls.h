#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace tavo {

// The few operating-system calls through which the program's files are written, one virtual
// function each, so that a test can make any of them fail or write short. A descriptor is an int,
// -1 when a call could not open.
struct FileStatus {
    std::int64_t size = -1;  // -1 when the status could not be read
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;   // the type and permission bits
    std::uint64_t owner = 0;  // user and group
};

class FileCalls {
public:
    virtual ~FileCalls() = default;

    virtual int OpenForAppend(const std::filesystem::path& file);    // an existing file only
    virtual int CreateForAppend(const std::filesystem::path& file);  // a new file only
    // A new file only, never through a link of its name; errno EEXIST when the name is taken.
    virtual int CreateNew(const std::filesystem::path& file);
    virtual int OpenFolder(const std::filesystem::path& folder);
    // The bytes written, 0 to size; -1 on an error.
    virtual std::int64_t Write(int descriptor, const char* data, std::size_t size);
    virtual FileStatus Status(int descriptor);
    virtual FileStatus StatusOf(const std::filesystem::path& file);  // through links, as open goes
    virtual bool MayWrite(const std::filesystem::path& file);
    virtual bool Truncate(int descriptor, std::int64_t size);
    virtual bool SyncData(int descriptor);  // the data and what is needed to read it back
    virtual bool Sync(int descriptor);      // the data and all the file's metadata
    virtual bool Close(int descriptor);
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // A second name to for the file from names (through a link of that name to its file); false when
    // to is taken or the file system has no such names.
    virtual bool Link(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual bool Remove(const std::filesystem::path& file);
};

// The calls of this machine, shared by every TextFiles that is not given others.
std::shared_ptr<FileCalls> SystemFileCalls();

}  // namespace tavo
