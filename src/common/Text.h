#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavo {

// Pads text to width: fill characters in front (side "L") or behind (side "R", any case);
// fill "0" pads with zeros, "S" or " " with blanks. Never shortens.
std::string PadText(std::string_view text, int width, std::string_view side, std::string_view fill = "S");

// Splits at the first blank; further blanks stay in the second part.
std::pair<std::string, std::string> SplitAtFirstSpace(std::string_view text);

std::string Trim(std::string_view text);
std::string Upper(std::string_view text);
bool Contains(std::string_view text, std::string_view part);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
// Splits at runs of blanks, dropping empty parts.
std::vector<std::string> SplitWords(std::string_view text);
// The first count characters (all of them when shorter).
std::string Left(std::string_view text, std::size_t count);
std::string Right(std::string_view text, std::size_t count);
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace tavo
