#include "cruisedb/StoredText.h"

#include "common/Cp1252.h"
#include "common/NumberOf.h"
#include "common/Text.h"

namespace tavo {
namespace {

constexpr double kFirstLabProcNumber = 990;

}  // namespace

std::string StoredText(std::string_view programText) {
    return BlankControlCharacters(Cp1252ToUtf8(programText));
}

std::string StoredTextOfOld(std::string_view text) {
    return BlankControlCharacters(IsUtf8(text) ? std::string(text) : Cp1252ToUtf8(text));
}

bool IsLabOrCalRun(std::string_view lineStation, std::string_view procNumber) {
    const std::string name = Upper(std::string(lineStation));
    return Contains(name, "LAB") || Contains(name, "CAL") || NumberOf(procNumber) >= kFirstLabProcNumber;
}

}  // namespace tavo
