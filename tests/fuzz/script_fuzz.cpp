// A scenario script: every line through the tokenizer and its texts back into the transcript's
// quoting, then, for a short script whose counts stay small, the whole run.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzProgram.h"
#include "headless/ScriptRunner.h"
#include "headless/ScriptText.h"

namespace {

constexpr std::size_t kLongestRun = 40;   // lines
constexpr std::size_t kLargestCount = 3;  // digits: "pass 999" at most

bool ShortEnoughToRun(const std::vector<std::string>& lines) {
    if (lines.size() > kLongestRun) return false;
    for (const std::string& line : lines) {
        std::size_t digits = 0;
        for (char c : line) {
            digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
            if (digits > kLargestCount) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const auto tokens = tavo::TokenizeScriptLine(line))
            for (const tavo::ScriptToken& token : *tokens) tavo::QuoteForTranscript(token.text);
        lines.push_back(line);
    }
    if (!ShortEnoughToRun(lines)) return 0;
    tavo::fuzz::FuzzProgram fuzz;  // an empty program home for the run
    std::ostringstream transcript;
    tavo::ScriptRunner runner(transcript, tavo::PathMapper(fuzz.Home(), fuzz.Home() / "drives"));
    runner.Run(lines);
    return 0;
}
