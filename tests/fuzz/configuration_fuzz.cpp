// The configuration file tavo.cfg as the program loads it, then its settings as the rest of the
// program reads them, saved again and loaded back.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzProgram.h"
#include "config/ConfigurationFile.h"
#include "model/Configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavo::fuzz::FuzzProgram fuzz;
    tavo::Program& program = *fuzz.program;
    fuzz.Write("tavo.cfg", std::string_view(reinterpret_cast<const char*>(data), size));
    tavo::LoadConfiguration(program);
    for (int line = 0; line <= 40; ++line)
        for (int width : {0, 1, 3, 30, 35, 80}) tavo::ConfigValue(program.configuration, line, width);
    tavo::SaveConfiguration(program);
    tavo::LoadConfiguration(program);
    return 0;
}
