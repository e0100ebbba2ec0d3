// Runs the built simulator and reads it through its pseudo-terminal, as the program does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(5);

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Appends what fd has to buffer, waiting at most until deadline; false on timeout, end or error.
bool ReadSome(int fd, std::string& buffer, Clock::time_point deadline) {
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, MillisecondsLeft(deadline)) <= 0) return false;
        char chunk[256];
        const ssize_t count = read(fd, chunk, sizeof chunk);
        // The simulator flushes the line when a reader arrives, so what poll saw may be gone again:
        // the terminal then reads nothing (it has no minimum count) or would block. On the pipe,
        // nothing is the end.
        if ((count == 0 && isatty(fd)) || (count < 0 && (errno == EAGAIN || errno == EINTR))) continue;
        if (count <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(count));
        return true;
    }
}

// Cuts the first line ending in terminator off buffer, reading more as needed.
std::optional<std::string> ReadLine(int fd, std::string& buffer, const std::string& terminator) {
    const auto deadline = Clock::now() + kPatience;
    for (;;) {
        if (const auto end = buffer.find(terminator); end != std::string::npos) {
            std::string line = buffer.substr(0, end + terminator.size());
            buffer.erase(0, end + terminator.size());
            return line;
        }
        if (!ReadSome(fd, buffer, deadline)) return std::nullopt;
    }
}

class SimulatorProcess {
public:
    // withErrors: its standard error comes on the same pipe as its output.
    explicit SimulatorProcess(std::vector<std::string> arguments, bool withErrors = false) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (withErrors) posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
        for (int fd : {input[0], input[1], output[0], output[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        arguments.insert(arguments.begin(), TAVO_FLUOROSIM_PATH);
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, TAVO_FLUOROSIM_PATH, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_stdin = input[1];
        m_stdout = output[0];
    }

    ~SimulatorProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_stdin >= 0) close(m_stdin);
        if (m_stdout >= 0) close(m_stdout);
    }

    bool Started() const { return m_pid > 0; }

    std::optional<std::string> ReadOutputLine() { return ReadLine(m_stdout, m_output, "\n"); }

    bool Send(const std::string& command) {
        return write(m_stdin, command.data(), command.size()) == static_cast<ssize_t>(command.size());
    }

    void CloseStdin() {
        close(m_stdin);
        m_stdin = -1;
    }

    void Signal(int number) { kill(m_pid, number); }

    // The exit code, or nothing if the process did not exit normally in time.
    std::optional<int> WaitForExit() {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_stdout = -1;
    std::string m_output;
};

// The program's end of the line.
class Reader {
public:
    Reader(const std::string& path, bool makeRaw) : m_fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        if (m_fd >= 0 && makeRaw) {
            termios settings{};
            tcgetattr(m_fd, &settings);
            cfmakeraw(&settings);
            tcsetattr(m_fd, TCSANOW, &settings);
        }
    }
    ~Reader() {
        if (m_fd >= 0) close(m_fd);
    }
    bool IsOpen() const { return m_fd >= 0; }
    std::optional<std::string> ReadReading() { return ReadLine(m_fd, m_buffer, "\r\n"); }

private:
    int m_fd;
    std::string m_buffer;
};

std::string SlavePath(SimulatorProcess& simulator) {
    const auto line = simulator.ReadOutputLine();
    if (!line || line->rfind("PTY /dev/", 0) != 0) return {};
    return line->substr(4, line->size() - 5);
}

// A whole reading, bytes unchanged: "RAW) =" + seven characters + CR LF.
void ExpectReading(const std::optional<std::string>& line, double& value) {
    ASSERT_TRUE(line.has_value()) << "no reading in time";
    ASSERT_EQ(line->size(), 15u) << *line;
    EXPECT_EQ(line->substr(0, 6), "RAW) =");
    char* end = nullptr;
    const std::string number = line->substr(6, 7);
    value = std::strtod(number.c_str(), &end);
    EXPECT_EQ(end, number.c_str() + number.size()) << *line;
}

TEST(PtyTest, SendsWholeReadingsAndFollowsALevelCommand) {
    SimulatorProcess simulator({"--interval", "20", "--seed", "5"});
    ASSERT_TRUE(simulator.Started());
    const std::string path = SlavePath(simulator);
    ASSERT_FALSE(path.empty());
    // Left as the simulator set it up: no echo and no CR/LF translation without help from the reader.
    Reader reader(path, false);
    ASSERT_TRUE(reader.IsOpen());

    for (int i = 0; i < 3; ++i) {
        double value = -1.0;
        ASSERT_NO_FATAL_FAILURE(ExpectReading(reader.ReadReading(), value));
        EXPECT_NEAR(value, 0.005, 0.002);  // the blank cuvette it starts with
    }

    ASSERT_TRUE(simulator.Send("level 2.5\n"));
    bool reached = false;
    for (int i = 0; i < 50 && !reached; ++i) {
        double value = -1.0;
        ASSERT_NO_FATAL_FAILURE(ExpectReading(reader.ReadReading(), value));
        reached = std::abs(value - 2.5) < 0.002;
    }
    EXPECT_TRUE(reached);

    ASSERT_TRUE(simulator.Send("quit\n"));
    EXPECT_EQ(simulator.WaitForExit(), 0);
}

TEST(PtyTest, OutlivesTheReaderAndTheEndOfItsInput) {
    SimulatorProcess simulator({"--interval", "20"});
    ASSERT_TRUE(simulator.Started());
    const std::string path = SlavePath(simulator);
    ASSERT_FALSE(path.empty());
    double value = -1.0;
    {
        Reader first(path, true);
        ASSERT_NO_FATAL_FAILURE(ExpectReading(first.ReadReading(), value));
    }
    // Several readings fall due while nobody has the line open.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    simulator.CloseStdin();

    Reader second(path, true);
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(ExpectReading(second.ReadReading(), value));

    simulator.Signal(SIGTERM);
    EXPECT_EQ(simulator.WaitForExit(), 0);
}

// A recorded reading log in a file of its own, removed with it.
class LogFile {
public:
    explicit LogFile(const std::string& text) {
        char name[] = "/tmp/tavo-replay-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        m_path = name;
        [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
        close(fd);
    }
    ~LogFile() {
        if (!m_path.empty()) unlink(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

TEST(PtyTest, ReplaysARecordedLogOnceTheReaderIsThere) {
    const LogFile log(
        "Sta,Samp,Step,Date,Time,Raw,Ave,RawRb,AveRb,AddAcid,AddAAve,RawRa,AveRa,Ave10\r\n"
        "007,07,Reading Begin Blank,7/10/2007,2:05:31 PM,0.005,0.000,,,,,,,0.005\r\n"
        "007,07,Save Rb,7/10/2007,2:05:32 PM,,,0.675,0.6748,,,,,0.675\r\n"
        "2,07,100,138,8,,,0.6748,0.3641,,,,\r\n"
        "007,07,Reading Ra,7/10/2007,2:05:33 PM,,,,,,,-0.364,0.3641,-0.364\r\n");
    ASSERT_FALSE(log.Path().empty());
    SimulatorProcess simulator({"--replay", log.Path(), "--speed", "20"});
    ASSERT_TRUE(simulator.Started());
    const std::string path = SlavePath(simulator);
    ASSERT_FALSE(path.empty());
    // Longer than the whole replay at this speed: nothing may go out before the reader comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Reader reader(path, true);
    for (const char* expected : {"RAW) =  0.005\r\n", "RAW) =  0.675\r\n", "RAW) = -0.364\r\n"})
        EXPECT_EQ(reader.ReadReading(), expected);
    ASSERT_TRUE(simulator.Send("quit\n"));
    EXPECT_EQ(simulator.WaitForExit(), 0);
}

TEST(PtyTest, RefusesToReplayAFileThatIsNoReadingLog) {
    const LogFile log(
        "Sta,Samp,Step,Date,Time,Raw,Ave,RawRb,AveRb,AddAcid,AddAAve,RawRa,AveRa,Ave10\r\n"
        "007,07,Reading Begin Blank,7/10/2007,2:05:31 PM,0.005,0.000,,,,,,,0.005\r\n"
        "TUBE NISK DEPTH  FILV EXTV    Rb      Ra\r\n");
    SimulatorProcess simulator({"--replay", log.Path()}, true);
    ASSERT_TRUE(simulator.Started());
    const auto message = simulator.ReadOutputLine();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->rfind("tavo-fluorosim: " + log.Path() + " line 3 does not fit a reading log", 0), 0u)
        << *message;
    EXPECT_EQ(simulator.WaitForExit(), 1);
}

// A source without end is read as it plays: /dev/zero, which holds no line, is refused at once
// instead of being read into memory first.
TEST(PtyTest, RefusesToReplayASourceOfBytesWithoutLines) {
    SimulatorProcess simulator({"--replay", "/dev/zero"}, true);
    ASSERT_TRUE(simulator.Started());
    const auto message = simulator.ReadOutputLine();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->rfind("tavo-fluorosim: /dev/zero line 1 does not fit a reading log", 0), 0u)
        << *message;
    EXPECT_EQ(simulator.WaitForExit(), 1);
}

}  // namespace
