#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// One word of a script line: a bare word or a double-quoted text with its escapes undone.
struct ScriptToken {
    std::string raw;      // as written, quotes and escapes included
    std::string text;     // quotes removed, escapes undone
    bool quoted = false;  // the whole token was one quoted text
};

// Undoes the escapes of one quoted text without its quotes.
std::string Unescape(std::string_view text);

// Splits a script line into tokens; "#" outside a text starts a comment. Nullopt on an unclosed text.
std::optional<std::vector<ScriptToken>> TokenizeScriptLine(std::string_view line);

// Writes text as the transcript shows it: in double quotes with \" \\ \r \n \t escapes.
std::string QuoteForTranscript(std::string_view text);

}  // namespace tavo
