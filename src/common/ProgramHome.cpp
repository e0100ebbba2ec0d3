#include "common/ProgramHome.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tavo {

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
    {
        std::ofstream out(probe, std::ios::binary);
        out << "x";
        if (!out) {
            error = "The program folder " + home.string() + " cannot be written.";
            return false;
        }
    }
    fs::remove(probe, code);
    return true;
}

}  // namespace tavo
