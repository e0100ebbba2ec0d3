#pragma once

#include <string>
#include <string_view>

namespace tavo {

// The program keeps texts as Windows-1252 bytes; windows and scripts speak UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 form become "?".
std::string Utf8ToCp1252(std::string_view utf8);
// Whether bytes are well-formed UTF-8 (plain ASCII is).
bool IsUtf8(std::string_view bytes);

}  // namespace tavo
