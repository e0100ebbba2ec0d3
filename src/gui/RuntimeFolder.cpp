#include "gui/RuntimeFolder.h"

#include <cstdlib>
#include <system_error>

namespace tavo {

void ProvideRuntimeFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const char* current = std::getenv("XDG_RUNTIME_DIR");
    if (current && *current) return;
    std::error_code code;
    fs::create_directories(folder, code);
    if (!code) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, code);
    if (!code) setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace tavo
