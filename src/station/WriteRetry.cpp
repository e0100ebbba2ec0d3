#include "station/WriteRetry.h"

namespace tavo {

bool AskToRetryWrite(Program& program) {
    return Ask(program, std::string(kWriteFailureText), std::string(kWriteFailureTitle), Buttons::OKCancel,
               Icon::None) == Answer::OK;
}

bool AppendWithRetry(Program& program, const std::string& path, const std::vector<std::string>& lines) {
    while (!program.files.AppendLines(path, lines))
        if (!AskToRetryWrite(program)) return false;
    return true;
}

bool AppendWithRetry(Program& program, const std::string& path, std::string_view line,
                     std::string_view header) {
    const std::vector<std::string> lines{std::string(line)};
    while (!program.files.AppendLines(path, lines, header))
        if (!AskToRetryWrite(program)) return false;
    return true;
}

bool AppendWithRetry(Program& program, const std::string& path, std::string_view line) {
    return AppendWithRetry(program, path, std::vector<std::string>{std::string(line)});
}

}  // namespace tavo
