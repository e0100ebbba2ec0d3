#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"

namespace tavo {

// What a created base file holds, line by line.
struct NewBaseFile {
    std::string procNumber;   // three digits
    std::string lineSta;      // trimmed
    std::string sampleCount;  // as typed, trimmed
    double samples = 0;       // the count read as a number
    long startBottle = 0;
};

std::vector<std::string> BaseFileLines(const Program& program, const NewBaseFile& file);
// A processing number the creation form accepts: one to three digits.
bool IsProcessingNumber(std::string_view text);
// Writes the station's base file; a failed write asks OK to retry or Cancel. True when written.
bool WriteBaseFile(Program& program, const std::vector<std::string>& lines);

}  // namespace tavo
