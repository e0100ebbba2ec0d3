#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// archive.cfg in the program home: the header values of the archive files that only people know.
inline constexpr std::string_view kArchiveSettingsPath = "c:\\tavo\\archive.cfg";

// The keys, in the order the file and the SeaBASS header list them.
inline const std::vector<std::string>& ArchiveSettingKeys() {
    static const std::vector<std::string> keys = {
        "investigators",    "affiliations",      "contact",          "experiment",
        "documents",        "calibration_files", "calibration_date", "instrument_manufacturer",
        "instrument_model", "data_status"};
    return keys;
}

struct ArchiveSettings {
    std::string investigators;
    std::string affiliations;
    std::string contact;
    std::string experiment;
    std::string documents;
    std::string calibrationFiles;
    std::string calibrationDate;  // the fluorometer's last calibration, yyyymmdd
    std::string instrumentManufacturer;
    std::string instrumentModel;
    std::string dataStatus;  // "preliminary" (when empty) or "final"
    // Not of archive.cfg: comment lines the SeaBASS header gives after the calibration date (how
    // the final values were made).
    std::vector<std::string> calibrationNotes;

    // The value of a key of ArchiveSettingKeys(); "" for any other.
    const std::string& Value(std::string_view key) const;
};

// Reads "key = value" lines; "#" and "!" start comment lines, keys are compared without regard to
// case, an unknown key is ignored and a key given twice keeps its last value.
ArchiveSettings ParseArchiveSettings(const std::vector<std::string>& lines);

// The file as it is written on first use: every key empty, with comments saying what goes where.
std::vector<std::string> ArchiveSettingsTemplate();

}  // namespace tavo
