#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// A picture of palette indices as a PNG file (stored without compression, so no library is
// needed): width x height indices row by row, palette entry 0 transparent.
std::string PalettePng(int width, int height, const std::vector<std::uint8_t>& indices,
                       const std::vector<std::array<std::uint8_t, 3>>& palette);

// Bytes as base64, for a data: address.
std::string Base64(const std::string& bytes);

}  // namespace tavo
