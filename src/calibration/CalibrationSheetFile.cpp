/*
 * Connects the sheet's text form to files: loading turns a missing or unreadable file into the
 * same kind of error result the parser gives, and saving makes the folder first.
 */
#include "calibration/CalibrationSheetFile.h"

namespace tavo {

SheetParse LoadCalibrationSheet(const TextFiles& files, const std::string& path) {
    std::string why;
    const auto lines = files.ReadLines(path, &why);
    if (!lines) {
        SheetParse none;
        none.error = "there is no calibration sheet " + files.NativePath(path) +
                     (why.empty() ? "" : " (" + why + ")") +
                     ": write one (README, \"Calibrating the fluorometer\") or open the calibration window";
        return none;
    }
    return ParseCalibrationSheet(*lines);
}

bool SaveCalibrationSheet(const TextFiles& files, const std::string& path, const CalibrationSheet& sheet,
                          const std::string& procNumber) {
    // Either separator ends the folder part, which keeps its slash; a bare file name has none and
    // skips the folder check.
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos && !files.FolderExists(path.substr(0, slash + 1)) &&
        !files.CreateFolders(path.substr(0, slash + 1)))
        return false;
    return files.WriteLines(path, CalibrationSheetLines(sheet, procNumber));
}

}  // namespace tavo
