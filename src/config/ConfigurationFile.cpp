/*
 * Moves the settings lines between tavo.cfg and program.configuration, and puts failures to the
 * analyst as a question or a message. Loading loops over a path that starts as tavo.cfg and may
 * become a file the analyst picks, until lines are read, the template is taken or the program is
 * ended. Saving goes to tavo.cfg whichever file was read. The history copy is taken from the disk,
 * so changes held only in memory are not in it.
 */
#include "config/ConfigurationFile.h"

#include <optional>
#include <vector>

#include "common/Text.h"
#include "config/ConfigurationTemplate.h"

namespace tavo {
namespace {

constexpr std::string_view kFileErrorTitle = "File error";

std::string WriteFailedText(std::string_view path) {
    return "Unable to write " + std::string(path) + "!  OK tries again, Cancel goes on without it.";
}

// Runs write until it succeeds or the analyst gives up.
template <typename Write>
bool WriteOrAsk(Program& program, std::string_view path, Write write) {
    // A retry runs the whole write again; since a failed TextFiles write changes nothing, an
    // append tried twice does not leave its lines twice.
    while (!write()) {
        if (Ask(program, WriteFailedText(path), std::string(kFileErrorTitle), Buttons::OKCancel,
                Icon::Critical) != Answer::OK)
            return false;
    }
    return true;
}

// Non-blank lines take the indexes 0..40 in order; blank ones and any after the 41st are skipped.
void StoreLines(Configuration& configuration, const std::vector<std::string>& lines) {
    // Counts the lines stored, not the lines read: with "a", "", "b" in the file, b lands at index
    // 1. Indexes past the last stored line are not touched.
    std::size_t i = 0;
    for (const std::string& line : lines) {
        if (i >= configuration.lines.size()) break;
        if (Trim(line).empty()) continue;
        // Stored untrimmed, because the value fields are cut by character position.
        configuration.lines[i++] = line;
    }
}

void ReportUnreadable(Program& program, std::string_view path, const std::string& why = {}) {
    Ask(program, "Unable to read " + std::string(path) + (why.empty() ? "" : " (" + why + ")") + "!",
        std::string(kFileErrorTitle), Buttons::OK, Icon::Critical);
}

void Notify(Program& program, std::string_view text) {
    Ask(program, std::string(text), "", Buttons::OK, Icon::None);
}

constexpr int kFolderWidth = 30;

void TellOverlongFolders(Program& program) {
    const std::string text = OverlongFolderText(program.configuration);
    if (!text.empty()) Ask(program, text, std::string(kOverlongFolderTitle), Buttons::OK, Icon::Warning);
}

}  // namespace

std::string OverlongFolderText(const Configuration& configuration) {
    std::string text;
    for (const int line : {3, 4, 5}) {
        // Empty stands for a folder that fits its field, so only longer ones add to the text.
        const std::string whole = ValuePastField(configuration, line, kFolderWidth);
        if (whole.empty()) continue;
        text += "Line " + std::to_string(line) + " of tavo.cfg holds the folder \"" + whole + "\" (" +
                std::to_string(whole.size()) + " characters); only " + std::to_string(kFolderWidth) +
                " are read, and \"" + ConfigValue(configuration, line, kFolderWidth) +
                "\" is another folder.  ";
    }
    // The caller takes an empty text as nothing to report, so the closing advice must not be added
    // on its own.
    if (text.empty()) return text;
    return text + "No station is loaded or saved until the folder is at most " + std::to_string(kFolderWidth) +
           " characters long: shorten it in tavo.cfg, then Reload tavo.cfg.";
}

void LoadConfiguration(Program& program) {
    std::string path(kConfigurationPath);
    for (;;) {
        if (program.files.FileExists(path)) {
            std::string why;
            if (const auto lines = program.files.ReadLines(path, &why)) {
                StoreLines(program.configuration, *lines);
                TellOverlongFolders(program);
                return;
            }
            // The settings and the last station are in there: never put the template over them.
            if (path == kConfigurationPath) {
                Ask(program, CfgUnreadableText(why), std::string(kCfgUnreadableTitle), Buttons::OK,
                    Icon::Critical);
                // Without the return after this, the loop would go on to the question for a
                // missing file, whose other answers can write the template over this one.
                EndProgram(program, 1);
                return;
            }
            // A picked file that cannot be read leads back to the question, so the analyst can
            // pick another.
            ReportUnreadable(program, path, why);
        }
        if (Ask(program, std::string(kCfgMissingQuestion), std::string(kCfgMissingTitle), Buttons::YesNo,
                Icon::None) != Answer::Yes) {
            Notify(program, kCfgWillBeCreated);
            CreateDefaultConfiguration(program);
            return;
        }
        path = AskForFile(program, std::string(kCfgFileFilter), "");
        if (path.empty()) {
            Notify(program, kCfgNotFound);
            CreateDefaultConfiguration(program);
            return;
        }
    }
}

void CreateDefaultConfiguration(Program& program) {
    // The template is in memory before the save is tried, so it holds even when the analyst
    // cancels the write.
    program.configuration.lines = ConfigurationTemplate();
    SaveConfiguration(program);
}

bool SaveConfiguration(Program& program) {
    const std::vector<std::string> lines(program.configuration.lines.begin(),
                                         program.configuration.lines.end());
    return WriteOrAsk(program, kConfigurationPath,
                      [&] { return program.files.WriteLines(kConfigurationPath, lines); });
}

std::string ConfigurationHistoryPath(std::string_view procNumber) {
    return std::string(kConfigurationHistoryPrefix) + std::string(procNumber);
}

bool AppendConfigurationHistory(Program& program, std::string_view procNumber) {
    if (!program.files.FileExists(kConfigurationPath)) return true;
    std::string why;
    const auto lines = program.files.ReadLines(kConfigurationPath, &why);
    const std::string history = ConfigurationHistoryPath(procNumber);
    // No second try is offered here: false comes back after the message, and nothing is appended.
    if (!lines) {
        ReportUnreadable(program, kConfigurationPath, why);
        return false;
    }
    return WriteOrAsk(program, history, [&] { return program.files.AppendLines(history, *lines); });
}

bool AppendConfigurationHistory(Program& program) {
    return AppendConfigurationHistory(program, program.station.ProcNumber);
}

}  // namespace tavo
