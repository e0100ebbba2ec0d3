#include "common/ProgramHome.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace tavo {

namespace {

// A new file only, never through a link: a link or a file left at the name by a program that ended
// before removing it is taken away (the link itself, not what it names) and the file made anew.
bool WriteProbe(const fs::path& probe) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int descriptor;
        do {
            descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0) {
            if (errno != EEXIST || ::unlink(probe.c_str()) != 0) return false;
            continue;
        }
        const bool written = ::write(descriptor, "x", 1) == 1;
        return ::close(descriptor) == 0 && written;
    }
    return false;
}

}  // namespace

fs::path ResolveHome(const std::string& option) {
    if (!option.empty()) return fs::absolute(option);
    if (const char* env = std::getenv("TAVO_HOME"); env && *env) return fs::absolute(env);
    const char* userHome = std::getenv("HOME");
    return fs::path(userHome && *userHome ? userHome : ".") / ".local" / "share" / "tavo";
}

fs::path ResolveDrives(const std::string& option, const fs::path& home) {
    if (!option.empty()) return fs::absolute(option);
    if (const char* env = std::getenv("TAVO_DRIVES"); env && *env) return fs::absolute(env);
    return home / "drives";
}

bool PrepareHome(const fs::path& home, std::string& error) {
    std::error_code code;
    fs::create_directories(home, code);
    if (!fs::is_directory(home, code)) {
        error = "The program folder " + home.string() + " cannot be created" +
                (code ? " (" + code.message() + ")" : std::string()) + ".";
        return false;
    }
    const fs::path probe = home / ".tavo-write-test";
    if (!WriteProbe(probe)) {
        error = "The program folder " + home.string() + " cannot be written.";
        return false;
    }
    fs::remove(probe, code);
    return true;
}

}  // namespace tavo
