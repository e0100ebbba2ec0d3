#include "common/Text.h"

#include <algorithm>

namespace tavo {

std::string PadText(std::string_view text, int width, std::string_view side, std::string_view fill) {
    std::string result(text);
    if (width <= 0 || static_cast<int>(text.size()) >= width) return result;
    const char fillChar = (fill == "0") ? '0' : ' ';
    const std::string padding(static_cast<std::size_t>(width) - text.size(), fillChar);
    const bool left = !side.empty() && (side[0] == 'L' || side[0] == 'l');
    return left ? padding + result : result + padding;
}

void AppendField(std::string& row, std::string_view text, int width) {
    if (!row.empty() && static_cast<int>(text.size()) >= width) row += ' ';
    row += PadText(text, width, "L", "S");
}

std::pair<std::string, std::string> SplitAtFirstSpace(std::string_view text) {
    const auto blank = text.find(' ');
    if (blank == std::string_view::npos) return {std::string(text), std::string()};
    return {std::string(text.substr(0, blank)), std::string(text.substr(blank + 1))};
}

std::string Trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return result;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!current.empty()) words.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

std::string Left(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, count));
}

std::string Right(std::string_view text, std::size_t count) {
    return std::string(text.size() <= count ? text : text.substr(text.size() - count));
}

namespace {
bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}
}  // namespace

bool HasControlCharacter(std::string_view text) {
    for (char c : text)
        if (IsControlCharacter(c)) return true;
    return false;
}

std::string BlankControlCharacters(std::string_view text) {
    std::string blanked(text);
    for (char& c : blanked)
        if (IsControlCharacter(c)) c = ' ';
    return blanked;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

}  // namespace tavo
