#include "headless/ScriptText.h"

namespace tavo {

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char e = text[++i];
        switch (e) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            default: out += e; break;
        }
    }
    return out;
}

std::optional<std::vector<ScriptToken>> TokenizeScriptLine(std::string_view line) {
    std::vector<ScriptToken> tokens;
    std::size_t i = 0;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        ScriptToken token;
        const std::size_t begin = i;
        bool onlyQuoted = true;
        // A reference may join a bare part and a quoted part: FrmMain."Proc #"
        while (i < line.size() && !isSpace(line[i])) {
            if (line[i] != '"') {
                onlyQuoted = false;
                token.text += line[i++];
                continue;
            }
            const std::size_t open = ++i;
            while (i < line.size() && line[i] != '"') i += (line[i] == '\\' && i + 1 < line.size()) ? 2 : 1;
            if (i >= line.size()) return std::nullopt;
            token.text += Unescape(line.substr(open, i - open));
            ++i;
        }
        token.raw = std::string(line.substr(begin, i - begin));
        token.quoted = onlyQuoted && token.raw.size() >= 2 && token.raw.front() == '"';
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::string QuoteForTranscript(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default: out += c; break;
        }
    }
    return out + "\"";
}

}  // namespace tavo
