// The CTD header and marker files of a cast as the station load imports them. The input up to its
// first zero byte is the header file, the rest the marker file.

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzProgram.h"
#include "station/CtdImport.h"

namespace {

void WriteNative(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavo::fuzz::FuzzProgram fuzz;
    tavo::Program& program = *fuzz.program;
    const auto [header, marks] = tavo::fuzz::SplitAtZero(data, size);
    const std::string headerPath = tavo::CtdHeaderPath(program);
    const std::string markerPath = tavo::CtdMarkerPath(program);
    if (!headerPath.empty()) WriteNative(program.files.NativePath(headerPath), header);
    if (!markerPath.empty()) WriteNative(program.files.NativePath(markerPath), marks);
    tavo::ImportCtdHeader(program);
    tavo::ImportCtdMarks(program);
    return 0;
}
