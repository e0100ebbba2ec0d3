#include <fstream>
#include <iterator>
#include <system_error>

#include "common/TextFiles.h"

namespace fs = std::filesystem;

namespace tavo {

// The copy is made beside its target under a temporary name and renamed over it, so the target
// is the old file or the whole copy, never a part.
bool TextFiles::CopyFile(std::string_view from, std::string_view to) const {
    const fs::path source = m_mapper.Map(from);
    const fs::path target = m_mapper.Map(to);
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".tavo-copy");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        std::error_code ignored;
        if (out.fail()) {
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (!error) return true;
    fs::remove(temporary, error);
    return false;
}

}  // namespace tavo
