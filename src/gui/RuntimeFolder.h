#pragma once

#include <filesystem>

namespace tavo {

// Qt wants a private runtime folder and complains at start without one, as under a bare X server
// (xvfb-run, ssh -X) or a menu entry started outside a desktop session. Without XDG_RUNTIME_DIR the
// program brings its own: folder, made private to the user.
void ProvideRuntimeFolder(const std::filesystem::path& folder);

}  // namespace tavo
