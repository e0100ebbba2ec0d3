// Text typed into the configuration editor's boxes, written by its update into tavo.cfg and read
// back. The input split at its zero bytes is the text of the boxes in the form's order; an odd first
// byte also leaves the cruise box, which may carry the new cruise into the other boxes. Whatever
// was typed, tavo.cfg keeps its 41 lines with no control character inside one; an update either
// writes nothing or writes every filled box so that its reader gets the whole value back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzProgram.h"
#include "app/ConfigEditor.h"
#include "app/EditorSettings.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "config/PortSetting.h"
#include "model/Configuration.h"
#include "model/Events.h"

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "editor_fuzz: %s: \"%s\"\n", what, detail.c_str());
    std::abort();
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's lines without their CR LF; a line of the file never holds another control character.
std::vector<std::string> CheckedLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = bytes.find("\r\n", from)) != std::string::npos; from = end + 2) {
        lines.push_back(bytes.substr(from, end - from));
        if (tavo::HasControlCharacter(lines.back())) Fail("a control character inside a line", lines.back());
    }
    if (from != bytes.size()) Fail("text after the last line end", bytes.substr(from));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavo::fuzz::FuzzProgram fuzz;
    tavo::Program& program = *fuzz.program;
    program.station.ProcNumber = "007";
    tavo::CreateDefaultConfiguration(program);
    const std::string before = FileBytes(fuzz.Home() / "tavo.cfg");
    tavo::OpenConfigEditor(program);
    tavo::Screen& editor = program.screens.frmEditCFG;

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t from = 0;
    for (const tavo::EditorSetting& setting : tavo::EditorSettings()) {
        if (from > input.size()) break;
        const std::size_t zero = std::min(input.find('\0', from), input.size());
        tavo::TypeText(program, editor, editor.At("Text1", tavo::kFirstSettingBox + setting.line),
                       std::string(input.substr(from, zero - from)));
        from = zero + 1;
    }
    if (size > 0 && (data[0] & 1))
        tavo::LeaveControl(program, editor, editor.At("Text1", tavo::kFirstSettingBox));

    std::vector<std::string> typed;
    for (const tavo::EditorSetting& setting : tavo::EditorSettings())
        typed.push_back(tavo::Trim(editor.At("Text1", tavo::kFirstSettingBox + setting.line).text));
    tavo::UpdateConfiguration(program);
    const std::string after = FileBytes(fuzz.Home() / "tavo.cfg");
    if (CheckedLines(after).size() != 41) Fail("tavo.cfg without its 41 lines", after);
    const bool written = after != before;

    tavo::LoadConfiguration(program);
    std::size_t i = 0;
    for (const tavo::EditorSetting& setting : tavo::EditorSettings()) {
        const std::string& text = typed[i++];
        if (!written || text.empty()) continue;
        // The first bytes of tavo.cfg in the form of a UTF-8 byte order mark are read as one.
        if (setting.line == 0 && text.starts_with("\xEF\xBB\xBF")) continue;
        // A device path in the port's line is read whole, however long, and pushes the comment on.
        const bool port = setting.line == tavo::kPortLine;
        const std::string readBack =
            port ? tavo::PortValue(program.configuration)
                 : tavo::ConfigValue(program.configuration, setting.line, setting.width);
        if (readBack != tavo::Trim(tavo::BlankControlCharacters(text)))
            Fail("a value not read back whole", text);
        const std::string& line = program.configuration.lines[static_cast<std::size_t>(setting.line)];
        const std::string index = (setting.line < 10 ? "0" : "") + std::to_string(setting.line);
        const std::size_t comment = port && text.size() >= 35 ? text.size() + 1 : 35;
        if (line.substr(comment, 2) != index) Fail("a comment moved from its place", line);
    }
    return 0;
}
