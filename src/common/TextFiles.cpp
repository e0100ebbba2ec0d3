#include "common/TextFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include "common/Text.h"

namespace fs = std::filesystem;

namespace tavo {

// The device each folder was on when this program last wrote there.
struct TextFiles::KnownFolders {
    std::mutex lock;
    bool holdingSyncs = false;
    std::vector<fs::path> heldSyncs;  // in the order they were first due
    std::map<fs::path, std::uint64_t> devices;
    std::set<fs::path> swept;  // folders cleared of old temporary files
};

// The logs kept open between appends, each with what its name led to when it was opened.
struct TextFiles::KeptFiles {
    struct File {
        std::filesystem::path file;
        int descriptor = -1;
        FileStatus opened;
        std::uint64_t lastUse = 0;
    };
    // A station's reading log and its backup copy, and those of the station before while a save
    // still appends to them; the one used longest ago is closed to make room.
    static constexpr std::size_t kMostKept = 4;

    std::mutex lock;
    std::shared_ptr<FileCalls> calls;
    std::vector<File> files;
    std::uint64_t uses = 0;

    ~KeptFiles() {
        for (const File& kept : files) calls->Close(kept.descriptor);
    }
};

namespace {

// The name still leads to the file that was opened, with the mode and owner it had then: an
// open would find the same file and let this program write it.
bool SameFile(const FileStatus& now, const FileStatus& opened) {
    return now.size >= 0 && now.device == opened.device && now.inode == opened.inode &&
           now.mode == opened.mode && now.owner == opened.owner;
}

// A failed append cut back to the length the file had, and that length made durable.
void CutBack(FileCalls& calls, int descriptor, std::int64_t size) {
    if (calls.Truncate(descriptor, size)) calls.SyncData(descriptor);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// A full disk shows as a short write and then an error.
bool WriteAll(FileCalls& calls, int descriptor, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::int64_t written = calls.Write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

fs::path FolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Puts a renamed or newly created entry of the folder on the disk. Some network file systems
// cannot sync a folder; the file itself is written then, so this is no failure of the write.
void SyncFolder(FileCalls& calls, const fs::path& folder) {
    const int descriptor = calls.OpenFolder(folder);
    if (descriptor < 0) return;
    calls.Sync(descriptor);
    calls.Close(descriptor);
}

// An editor that saved the file as UTF-8 may have put a byte-order mark in front: it is no
// part of the first line.
void SkipByteOrderMark(std::istream& in) {
    char mark[3] = {};
    if (in.read(mark, 3) && std::string_view(mark, 3) == "\xEF\xBB\xBF") return;
    in.clear();
    in.seekg(0);
}

// Temporary files are named "." + the file's name + "." + six letters or digits + ".tavo-new".
constexpr std::string_view kTemporaryEnd = ".tavo-new";
constexpr std::size_t kUniquePart = 6;

// File times run on a coarser clock than this one, and a share's on its server's: a leftover counts as
// older than the start only with a margin.
const std::chrono::system_clock::time_point kProgramStart = std::chrono::system_clock::now();
constexpr std::chrono::minutes kClockMargin{1};

std::string UniquePart() {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string part;
    for (std::size_t i = 0; i < kUniquePart; ++i) part += kLetters[pick(random)];
    return part;
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() < 2 + kUniquePart + 1 + kTemporaryEnd.size() || name.front() != '.' ||
        !name.ends_with(kTemporaryEnd))
        return false;
    const std::string_view unique =
        name.substr(name.size() - kTemporaryEnd.size() - kUniquePart, kUniquePart);
    if (name[name.size() - kTemporaryEnd.size() - kUniquePart - 1] != '.') return false;
    for (char c : unique)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// A name nobody else can have taken: created exclusively, so that neither another program's file
// nor a link planted under the name is ever written through.
int CreateTemporary(FileCalls& calls, const fs::path& file, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = FolderOf(file) /
                    ("." + file.filename().string() + "." + UniquePart() + std::string(kTemporaryEnd));
        errno = 0;
        const int descriptor = calls.CreateNew(temporary);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

bool OlderThanProgram(const struct stat& status) {
    const auto modified =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
    return modified < kProgramStart - kClockMargin;
}

}  // namespace

void TextFiles::HoldFolderSyncs() const {
    const std::lock_guard<std::mutex> hold(m_folders->lock);
    m_folders->holdingSyncs = true;
}

void TextFiles::SyncHeldFolders() const {
    std::vector<fs::path> folders;
    {
        const std::lock_guard<std::mutex> hold(m_folders->lock);
        m_folders->holdingSyncs = false;
        folders.swap(m_folders->heldSyncs);
    }
    for (const fs::path& folder : folders) SyncFolder(*m_calls, folder);
}

void TextFiles::SyncFolderOf(const fs::path& folder) const {
    {
        const std::lock_guard<std::mutex> hold(m_folders->lock);
        if (m_folders->holdingSyncs) {
            std::vector<fs::path>& held = m_folders->heldSyncs;
            if (std::find(held.begin(), held.end(), folder) == held.end()) held.push_back(folder);
            return;
        }
    }
    SyncFolder(*m_calls, folder);
}

std::shared_ptr<TextFiles::KnownFolders> TextFiles::MakeKnownFolders() {
    return std::make_shared<KnownFolders>();
}

std::shared_ptr<TextFiles::KeptFiles> TextFiles::MakeKeptFiles(std::shared_ptr<FileCalls> calls) {
    auto kept = std::make_shared<KeptFiles>();
    kept->calls = std::move(calls);
    return kept;
}

void TextFiles::Remember(const fs::path& folder, std::uint64_t device) const {
    const std::lock_guard<std::mutex> hold(m_folders->lock);
    m_folders->devices[folder] = device;
}

// An unmounted share leaves its empty mount point behind, on another device: a file created there
// would start a log without its header where nobody looks. A folder on another device that holds
// files is the share mounted again.
// A program killed between creating a temporary file and renaming it leaves the file behind. Only
// those from before this program started go: a newer one may be another program's, being written.
void TextFiles::SweepTemporaries(const fs::path& folder) const {
    {
        const std::lock_guard<std::mutex> hold(m_folders->lock);
        if (!m_folders->swept.insert(folder).second) return;
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!IsTemporaryName(entry.path().filename().string())) continue;
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            OlderThanProgram(status))
            m_calls->Remove(entry.path());
    }
}

bool TextFiles::MayCreateIn(const fs::path& folder, int folderDescriptor) const {
    const FileStatus status = m_calls->Status(folderDescriptor);
    if (status.size < 0) return false;
    {
        const std::lock_guard<std::mutex> hold(m_folders->lock);
        const auto known = m_folders->devices.find(folder);
        if (known == m_folders->devices.end() || known->second == status.device) return true;
    }
    std::error_code error;
    return fs::directory_iterator(folder, error) != fs::directory_iterator() && !error;
}

std::optional<std::vector<std::string>> TextFiles::ReadLines(std::string_view path, std::string* why) const {
    const fs::path file = m_mapper.Map(path);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        if (why) *why = "no such file";
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (why) *why = errno ? std::generic_category().message(errno) : "it cannot be opened";
        return std::nullopt;
    }
    SkipByteOrderMark(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (in.bad()) {
        if (why) *why = "a read error";
        return std::nullopt;
    }
    return lines;
}

bool TextFiles::WriteLines(std::string_view path, const std::vector<std::string>& lines,
                           AtLink atLink) const {
    return Replace(m_mapper.Map(path), Joined(lines), atLink);
}

bool TextFiles::CopyFile(std::string_view from, std::string_view to) const {
    std::ifstream in(m_mapper.Map(from), std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    return Replace(m_mapper.Map(to), bytes);
}

// The new bytes go to a temporary file in the same folder, reach the disk and are renamed over
// the old file, so that a crash at any moment leaves the old file or the new one, never a part.
bool TextFiles::Replace(fs::path file, const std::string& bytes, AtLink atLink) const {
    const std::optional<PendingFile> pending = WriteAside(std::move(file), bytes, atLink);
    if (!pending) return false;
    if (PutInPlace(*pending)) return true;
    Discard(*pending);
    return false;
}

std::optional<PendingFile> TextFiles::PrepareLines(std::string_view path, const std::vector<std::string>& lines,
                                                   AtLink atLink) const {
    return WriteAside(m_mapper.Map(path), Joined(lines), atLink);
}

std::optional<PendingFile> TextFiles::WriteAside(fs::path file, const std::string& bytes, AtLink atLink) const {
    std::error_code error;
    PendingFile pending;
    // A link to be replaced is as a new file: the rename puts the file in the link's place.
    pending.replacing = fs::exists(file, error) && !(atLink == AtLink::ReplaceLink && fs::is_symlink(file, error));
    if (pending.replacing) {
        // A link keeps pointing at the file it names; a read-only file stays unwritten.
        if (fs::is_symlink(file, error)) file = fs::canonical(file, error);
        if (error || !fs::is_regular_file(file, error) || !m_calls->MayWrite(file)) return std::nullopt;
    }
    const fs::path folder = FolderOf(file);
    if (!pending.replacing) {
        const int folderDescriptor = m_calls->OpenFolder(folder);
        if (folderDescriptor < 0) return std::nullopt;
        const bool allowed = MayCreateIn(folder, folderDescriptor);
        m_calls->Close(folderDescriptor);
        if (!allowed) return std::nullopt;
    }
    SweepTemporaries(folder);
    const int descriptor = CreateTemporary(*m_calls, file, pending.temporary);
    if (descriptor < 0) return std::nullopt;
    pending.device = m_calls->Status(descriptor).device;
    const bool written = WriteAll(*m_calls, descriptor, bytes) && m_calls->Sync(descriptor);
    if (!m_calls->Close(descriptor) || !written) {
        m_calls->Remove(pending.temporary);
        return std::nullopt;
    }
    pending.file = std::move(file);
    return pending;
}

bool TextFiles::PutInPlace(const PendingFile& pending) const {
    std::error_code error;
    if (pending.replacing)
        fs::permissions(pending.temporary, fs::status(pending.file, error).permissions(), error);
    if (!m_calls->Rename(pending.temporary, pending.file)) return false;
    const fs::path folder = FolderOf(pending.file);
    SyncFolderOf(folder);
    Remember(folder, pending.device);
    return true;
}

void TextFiles::Discard(const PendingFile& pending) const {
    m_calls->Remove(pending.temporary);
}

// All the lines or none: a write that fails or stops short (a full disk) is cut back to the length
// the file had, so that a retry or the next line never runs into a fragment.
bool TextFiles::AppendLines(std::string_view path, const std::vector<std::string>& lines) const {
    return AppendLines(path, lines, {});
}

bool TextFiles::AppendLines(std::string_view path, const std::vector<std::string>& lines,
                            std::string_view header) const {
    return AppendLinesTo(m_mapper.Map(path), lines, header);
}

bool TextFiles::AppendLinesTo(const fs::path& file, const std::vector<std::string>& lines,
                              std::string_view header) const {
    const std::string bytes = Joined(lines);
    const int descriptor = m_calls->OpenForAppend(file);
    if (descriptor < 0) {
        std::error_code error;
        if (fs::exists(file, error)) return false;  // there, but not for writing
        // A new file appears with its first lines or not at all: one left empty by a crash would
        // pass for a log whose header is written. The folder must still be the one written before.
        return Replace(file, header.empty() ? bytes : std::string(header) + "\r\n" + bytes);
    }
    const FileStatus before = m_calls->Status(descriptor);
    bool whole = before.size >= 0 && WriteAll(*m_calls, descriptor, bytes) && m_calls->SyncData(descriptor);
    if (!whole && before.size >= 0) CutBack(*m_calls, descriptor, before.size);
    if (!m_calls->Close(descriptor) && whole) {
        // A network file system may report the failed write only now.
        whole = false;
        const int again = m_calls->OpenForAppend(file);
        if (again >= 0) {
            CutBack(*m_calls, again, before.size);
            m_calls->Close(again);
        }
    }
    if (whole) Remember(FolderOf(file), before.device);
    return whole;
}

TextFiles::Kept TextFiles::AppendLinesKept(const fs::path& file,
                                           const std::vector<std::string>& lines) const {
    const std::lock_guard<std::mutex> hold(m_kept->lock);
    FileCalls& calls = *m_kept->calls;
    std::vector<KeptFiles::File>& files = m_kept->files;
    auto kept = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.file == file; });
    FileStatus before;
    if (kept != files.end()) {
        before = calls.StatusOf(file);
        if (!SameFile(before, kept->opened)) {
            calls.Close(kept->descriptor);
            files.erase(kept);
            kept = files.end();
        }
    }
    if (kept == files.end()) {
        const int descriptor = calls.OpenForAppend(file);
        if (descriptor < 0) {
            std::error_code error;
            return fs::exists(file, error) ? Kept::Failed : Kept::Missing;  // there, but not for writing
        }
        before = calls.Status(descriptor);
        if (before.size < 0) {
            calls.Close(descriptor);
            return Kept::Failed;
        }
        if (files.size() >= KeptFiles::kMostKept) {
            const auto oldest =
                std::min_element(files.begin(), files.end(),
                                 [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
            calls.Close(oldest->descriptor);
            files.erase(oldest);
        }
        files.push_back({file, descriptor, before, 0});
        kept = files.end() - 1;
        Remember(FolderOf(file), before.device);
    }
    kept->lastUse = ++m_kept->uses;
    if (WriteAll(calls, kept->descriptor, Joined(lines)) && calls.SyncData(kept->descriptor))
        return Kept::Written;
    // As a failed AppendLinesTo: cut back to the length it had, and opened anew for the next line.
    CutBack(calls, kept->descriptor, before.size);
    calls.Close(kept->descriptor);
    files.erase(kept);
    return Kept::Failed;
}

bool TextFiles::FileExists(std::string_view path) const {
    std::error_code error;
    return fs::is_regular_file(m_mapper.Map(path), error);
}

bool TextFiles::FolderExists(std::string_view path) const {
    std::error_code error;
    return fs::is_directory(m_mapper.Map(path), error);
}

bool TextFiles::FolderHasFile(std::string_view path) const {
    std::error_code error;
    const fs::path folder = m_mapper.Map(path);
    if (!fs::is_directory(folder, error)) return false;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error)) return true;
    return false;
}

bool TextFiles::FolderHasFileNamed(std::string_view folder, std::string_view name) const {
    std::string joined(folder);
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') joined += '\\';
    return FileExists(joined + std::string(name));
}

bool TextFiles::CreateFolders(std::string_view path) const {
    std::error_code error;
    const fs::path folder = m_mapper.Map(path);
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

bool TextFiles::LinkFile(std::string_view from, std::string_view to) const {
    const fs::path target = m_mapper.Map(to);
    if (!m_calls->Link(m_mapper.Map(from), target)) return false;
    SyncFolderOf(FolderOf(target));
    return true;
}

bool TextFiles::Rename(std::string_view from, std::string_view to) const {
    const fs::path target = m_mapper.Map(to);
    if (!m_calls->Rename(m_mapper.Map(from), target)) return false;
    SyncFolderOf(FolderOf(target));
    return true;
}

}  // namespace tavo
