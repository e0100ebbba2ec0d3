#include "archive/ArchiveSettings.h"

#include "common/Text.h"

namespace tavo {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The member of a key, for a const and a changeable settings alike; null for an unknown key.
template <class Settings>
auto* Field(Settings& settings, std::string_view key) {
    using Member = decltype(&settings.investigators);
    if (key == "investigators") return &settings.investigators;
    if (key == "affiliations") return &settings.affiliations;
    if (key == "contact") return &settings.contact;
    if (key == "experiment") return &settings.experiment;
    if (key == "documents") return &settings.documents;
    if (key == "calibration_files") return &settings.calibrationFiles;
    if (key == "calibration_date") return &settings.calibrationDate;
    if (key == "instrument_manufacturer") return &settings.instrumentManufacturer;
    if (key == "instrument_model") return &settings.instrumentModel;
    if (key == "data_status") return &settings.dataStatus;
    return static_cast<Member>(nullptr);
}

}  // namespace

const std::string& ArchiveSettings::Value(std::string_view key) const {
    static const std::string kNone;
    const std::string* field = Field(*this, key);
    return field ? *field : kNone;
}

ArchiveSettings ParseArchiveSettings(const std::vector<std::string>& lines) {
    ArchiveSettings settings;
    for (const std::string& raw : lines) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == '!') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        if (std::string* field = Field(settings, Lower(Trim(line.substr(0, equals)))))
            *field = Trim(line.substr(equals + 1));
    }
    return settings;
}

std::vector<std::string> ArchiveSettingsTemplate() {
    return {
        "# TAvo archive settings: the header values of the SeaBASS pigment file that only people know.",
        "# One \"key = value\" a line. A value left empty is written NA, and the export names it.",
        "# Blanks become underscores in the file; separate several names with commas.",
        "#",
        "# investigators: the principal investigator first, e.g. Jane Smith, John Doe",
        "investigators =",
        "# affiliations: one for each investigator, e.g. Scripps Institution of Oceanography",
        "affiliations =",
        "# contact: the e-mail address of the person to ask about the data",
        "contact =",
        "# experiment: the long-term project the cruise belongs to, e.g. CalCOFI",
        "experiment =",
        "# documents: the cruise report or read-me files sent with the data",
        "documents =",
        "# calibration_files: the files with the fluorometer's calibration",
        "calibration_files =",
        "# calibration_date: the day of the fluorometer's last calibration, as yyyymmdd, e.g. 20070612",
        "calibration_date =",
        "# instrument_manufacturer and instrument_model: the fluorometer, e.g. Turner Designs, 10-AU",
        "instrument_manufacturer =",
        "instrument_model =",
        "# data_status: preliminary (what the ship's results are, the default) or final",
        "data_status =",
    };
}

}  // namespace tavo
