#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavo {

// Pads text to width: fill characters in front (side "L") or behind (side "R", any case);
// fill "0" pads with zeros, "S" or " " with blanks. Never shortens.
std::string PadText(std::string_view text, int width, std::string_view side, std::string_view fill = "S");

// Appends a field of a fixed-width row: text padded on the left with blanks to width, and set apart
// from the field before by a blank when it fills its width or more, so that no two fields run
// together and the row splits at its blanks into the fields it was made of.
void AppendField(std::string& row, std::string_view text, int width);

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
// Control characters (line breaks, tabs, escapes, DEL) have no place in text bound for one line of a
// file: it would split the line, shift its fields or reach a report as a raw byte.
bool HasControlCharacter(std::string_view text);
// Each control character becomes a blank.
std::string BlankControlCharacters(std::string_view text);
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace tavo
