#pragma once

#include <span>
#include <string>

namespace tavo {

// What a setting's readers make of it: numeric settings refuse a text that is no number.
// Port: a whole number in range, or a device path (from "/", without blanks, of any length).
enum class SettingValue { Text, Decimal, Whole, Decimals, Port };

// A pasted control character: free text takes it as a blank; names of files, paths, the port's
// settings and numbers refuse it, since a blank would change what they name.
enum class SettingPaste { Refused, Blanked };

// One box of the configuration editor and what its line takes.
struct EditorSetting {
    int line;
    const char* label;
    int group;
    SettingValue value;
    SettingPaste paste;
    int width;    // characters the program reads of the line: a longer value would be cut
    long lowest;  // the whole numbers the program works with (Whole only)
    long highest;
};

// Lines 0..16 and 18..32, in the order of the form.
std::span<const EditorSetting> EditorSettings();

// "Minimum # of Reads (line 12)".
std::string SettingName(const EditorSetting& setting);

// Why the trimmed box text cannot be written into its line (to follow the setting's name in a
// message); empty when it can.
std::string UnfitSetting(const EditorSetting& setting, const std::string& text);

}  // namespace tavo
