#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "common/Paths.h"

namespace tavo {

struct Program;
class HeadlessHost;
class ScriptFileCalls;
struct ScriptToken;
struct Control;
struct Screen;

// Runs the whole program from a script without windows and writes the transcript.
// Returns 0 when the script ran to its end without a failure, 1 otherwise,
// and the program's own exit code when the program ended (1 after any failure).
class ScriptRunner {
public:
    ScriptRunner(std::ostream& transcript, PathMapper mapper);
    ~ScriptRunner();

    int Run(const std::vector<std::string>& lines);

private:
    struct Target;
    void Execute(const std::vector<ScriptToken>& tokens);
    void EnsureStarted();
    bool Resolve(const ScriptToken& token, Target& target);
    std::string ValueOf(const Target& target) const;
    bool VarValue(const std::string& name, std::string& value) const;
    void Fail(const std::string& what);
    void Write(const std::string& line);
    int Count(const std::vector<ScriptToken>& tokens, std::size_t at);

    void CommandAnswer(const std::vector<ScriptToken>& tokens);
    void CommandChoose(const std::vector<ScriptToken>& tokens);
    void CommandClock(const std::vector<ScriptToken>& tokens);
    void CommandClick(const std::vector<ScriptToken>& tokens, bool doubleClick);
    void CommandKey(const std::vector<ScriptToken>& tokens);
    void CommandType(const std::vector<ScriptToken>& tokens);
    void CommandFocus(const std::vector<ScriptToken>& tokens, bool entering);
    void CommandCell(const std::vector<ScriptToken>& tokens);
    void CommandSerial(const std::vector<ScriptToken>& tokens);
    void CommandPass(const std::vector<ScriptToken>& tokens);
    void CommandTick(const std::vector<ScriptToken>& tokens);
    void CommandExpect(const std::vector<ScriptToken>& tokens);
    void CommandShow(const std::vector<ScriptToken>& tokens);
    void CommandPort(const std::vector<ScriptToken>& tokens);
    void CommandDisk(const std::vector<ScriptToken>& tokens);

    std::ostream& m_out;
    std::unique_ptr<HeadlessHost> m_host;
    std::shared_ptr<ScriptFileCalls> m_calls;
    std::unique_ptr<Program> m_program;
    int m_line = 0;
    bool m_failed = false;
    bool m_started = false;
    int m_unansweredInARow = 0;
};

// Reads the script file and runs it; a script that cannot be read is exit code 2.
int RunScriptFile(const std::string& scriptPath, const PathMapper& mapper, std::ostream& transcript);

}  // namespace tavo
