#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileCalls.h"
#include "common/Paths.h"

namespace tavo {

// What a write that replaces a file does with a symbolic link at the file's name. A file the analyst
// keeps (a station file moved elsewhere and linked back) is written where its link leads; a file
// the program makes anew from its own data at every save keeps nothing worth following there, and
// a link planted at its name would have the save overwrite whatever the link names.
enum class AtLink { WriteTarget, ReplaceLink };

// New bytes for a file, on the disk under a temporary name beside it and not yet in place.
struct PendingFile {
    std::filesystem::path file;  // the file they replace (the file a link names)
    std::filesystem::path temporary;
    std::uint64_t device = 0;
    bool replacing = false;
};

// Text files of the program: bytes in Windows-1252, lines written with CR LF and read with or
// without the CR. Every call opens, reads or writes, and closes its file; only the logs appended
// to at every tick (AppendLinesKept) stay open between their appends.
// A write that returns true has reached the disk; one that returns false has changed nothing:
// WriteLines replaces its file atomically, AppendLines adds all its lines or none of them.
// Appending creates a missing file, but never in a folder that has vanished or been swapped for
// an empty one (a share unmounted under its mount point) since this program last wrote there.
class TextFiles {
public:
    TextFiles() = default;
    explicit TextFiles(PathMapper mapper) : m_mapper(std::move(mapper)) {}
    TextFiles(PathMapper mapper, std::shared_ptr<FileCalls> calls)
        : m_mapper(std::move(mapper)), m_calls(std::move(calls)) {}

    // Nothing when there is no file or it cannot be read; why then says what the system reported.
    std::optional<std::vector<std::string>> ReadLines(std::string_view path,
                                                      std::string* why = nullptr) const;
    bool WriteLines(std::string_view path, const std::vector<std::string>& lines,
                    AtLink atLink = AtLink::WriteTarget) const;  // replaces the file
    bool AppendLines(std::string_view path,
                     const std::vector<std::string>& lines) const;  // creates it when missing
    // The same; a file it creates starts with header (a log whose header went with a vanished file).
    bool AppendLines(std::string_view path, const std::vector<std::string>& lines,
                     std::string_view header) const;
    bool AppendLine(std::string_view path, std::string_view line) const {
        return AppendLines(path, {std::string(line)});
    }
    // The same for a file whose path on this machine is known already (see NativeFile).
    bool AppendLinesTo(const std::filesystem::path& file, const std::vector<std::string>& lines,
                       std::string_view header = {}) const;
    std::filesystem::path NativeFile(std::string_view path) const { return m_mapper.Map(path); }

    // The same for a log appended to again and again: the file stays open from one append to the
    // next for as long as its name leads to it as it was (not removed, renamed, replaced, nor given
    // another mode or owner); else, and after a failed write, it is opened again as at first.
    // Missing: no file has that name (nothing was written); never creates one.
    enum class Kept { Written, Failed, Missing };
    Kept AppendLinesKept(const std::filesystem::path& file, const std::vector<std::string>& lines) const;

    bool FileExists(std::string_view path) const;
    bool FolderExists(std::string_view path) const;
    bool FolderHasFile(std::string_view path) const;
    bool FolderHasFileNamed(std::string_view folder, std::string_view name) const;
    bool CreateFolders(std::string_view path) const;
    bool Rename(std::string_view from, std::string_view to) const;
    // Replaces to with the bytes of from, as WriteLines replaces a file; from stays.
    bool CopyFile(std::string_view from, std::string_view to) const;
    // Gives the file at from the second name to, which must be free; false when the file system
    // cannot (a share without such names, another device behind a link) or to is taken.
    bool LinkFile(std::string_view from, std::string_view to) const;

    // WriteLines in two halves, so that a save can put all its files on the disk before it puts
    // the first in place: PrepareLines writes and syncs the bytes under a temporary name (nothing
    // when it could not, and nothing left behind); PutInPlace renames them over the file (false
    // leaves the temporary file to Discard).
    std::optional<PendingFile> PrepareLines(std::string_view path, const std::vector<std::string>& lines,
                                            AtLink atLink = AtLink::WriteTarget) const;
    bool PutInPlace(const PendingFile& pending) const;
    void Discard(const PendingFile& pending) const;

    // From HoldFolderSyncs on, a renamed or created file's folder is synced once, at
    // SyncHeldFolders, instead of after each file: a save of many files syncs each folder once.
    // Each file's bytes still reach the disk before its write returns, and before its new name.
    void HoldFolderSyncs() const;
    void SyncHeldFolders() const;

    std::string NativePath(std::string_view path) const { return m_mapper.Map(path).string(); }
    const PathMapper& Mapper() const { return m_mapper; }

private:
    struct KnownFolders;
    struct KeptFiles;

    // Replaces file with bytes through a synced temporary file beside it.
    bool Replace(std::filesystem::path file, const std::string& bytes,
                 AtLink atLink = AtLink::WriteTarget) const;
    std::optional<PendingFile> WriteAside(std::filesystem::path file, const std::string& bytes,
                                          AtLink atLink) const;
    bool MayCreateIn(const std::filesystem::path& folder, int folderDescriptor) const;
    void SweepTemporaries(const std::filesystem::path& folder) const;
    void Remember(const std::filesystem::path& folder, std::uint64_t device) const;
    void SyncFolderOf(const std::filesystem::path& folder) const;

    PathMapper m_mapper;
    std::shared_ptr<FileCalls> m_calls = SystemFileCalls();
    // Shared by the copies, so that every writer of the program sees the same folders.
    std::shared_ptr<KnownFolders> m_folders = MakeKnownFolders();

    // Likewise shared: the logs kept open.
    std::shared_ptr<KeptFiles> m_kept = MakeKeptFiles(m_calls);

    static std::shared_ptr<KnownFolders> MakeKnownFolders();
    static std::shared_ptr<KeptFiles> MakeKeptFiles(std::shared_ptr<FileCalls> calls);
};

}  // namespace tavo
