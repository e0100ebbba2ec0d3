// A recorded station played back: a run against the simulator is logged one line per reading, its
// reading log is replayed by `tavo-fluorosim --replay` through a pseudo-terminal and the real serial
// port, and the program, pressed at the same readings as in the recorded run, saves the same values.

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/MeasurementSequence.h"
#include "acquisition/ReadingLog.h"
#include "acquisition/ReadingLoop.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "support/FluoroSimProcess.h"
#include "support/ProgramAtStation.h"

namespace tavo {
namespace {

using testing::FluoroSimProcess;
using testing::WaitUntil;

constexpr int kPatienceMs = 60000;
constexpr int kSamples = 2;
constexpr int kNoTimedLines = 3600000;   // the test writes the log lines itself
constexpr int kReadingsBeforePress = 4;  // a new cuvette settles within about two readings
constexpr const char* kAcid = "acid 1.8";
const std::vector<double> kSampleLevels = {2.412, 0.873};

// The real serial stack, with a clock that moves only when the test says and a word after every
// read of the port, once the pass that read it is over.
class WatchedHost : public testing::QuietHost {
public:
    using QuietHost::QuietHost;

    std::string SerialReadAll() override {
        std::string text = QuietHost::SerialReadAll();
        if (!text.empty()) QTimer::singleShot(0, [this] { afterRead(); });
        // The reader takes the first reading of a read only.
        if (const auto first = text.find("RAW)");
            first != std::string::npos && text.find("RAW)", first + 1) != std::string::npos)
            ++crowdedReads;
        return text;
    }
    DateTime Now() override { return clock; }

    DateTime clock{2007, 7, 10, 14, 0, 0};
    std::function<void()> afterRead = [] {};
    int crowdedReads = 0;  // reads that brought more than one reading
};

// The program at its station on the pseudo-terminal of a simulator started with simulatorArguments;
// onReading runs after every reading the reader takes.
class StationRun {
public:
    bool Open(const QStringList& simulatorArguments, std::string& error) {
        if (!m_home.isValid() || !simulator.Start(TAVO_FLUOROSIM_PATH, simulatorArguments, error))
            return false;
        const std::filesystem::path home = m_home.path().toStdString();
        host = std::make_unique<WatchedHost>(testing::HomeMapper(home), simulator.Device());
        program = std::make_unique<Program>(*host, TextFiles(testing::HomeMapper(home)));
        host->Attach(*program);
        if (!testing::OpenStation(*program, {home, simulator.Device(), 10, kSamples}, error)) return false;
        program->run.logIntervalMs = kNoTimedLines;
        host->afterRead = [this] {
            if (!program->reader.receiveBuffer.empty()) return;  // part of a reading only
            // The passes that run between two readings at the instrument's pace: the acid's jump
            // and fall move the step on without a new reading.
            for (int i = 0; i < 3; ++i) RunPass(*program);
            onReading();
            m_seenStep = Step();
        };
        return true;
    }

    std::string Step() { return RunStep(*program); }
    std::string Cell(int row, int column) { return program->station.table.Cell(row, column); }
    std::string Box(int index) { return BlankBox(*program, index).text; }
    // Until the reading that ended the station has been seen; for a replay, also until a read brought
    // two readings, after which it cannot follow its recording.
    bool RunToTheEnd(bool replaying) {
        PressAction(*program);  // "&Start" opens the port
        WaitUntil([&] { return m_seenStep == kStepWhatsNext || (replaying && host->crowdedReads > 0); },
                  kPatienceMs);
        return m_seenStep == kStepWhatsNext;
    }

    FluoroSimProcess simulator;
    std::unique_ptr<WatchedHost> host;
    std::unique_ptr<Program> program;
    std::function<void()> onReading = [] {};

private:
    QTemporaryDir m_home;
    std::string m_seenStep;
};

// The analyst of the recorded run: a cuvette for each load step, pressed once it settled, and the
// acid a little after the step asks for it.
class RecordingAnalyst {
public:
    explicit RecordingAnalyst(StationRun& run) : m_run(run) {}

    void Look() {
        const std::string step = m_run.Step();
        if (step != m_step) {
            m_step = step;
            m_since = 0;
            PutIn(step);
        }
        ++m_since;
        if (StartsWith(step, "Load") && m_since == kReadingsBeforePress) PressAction(*m_run.program);
        if (step == "Acidify" && m_since == 2) m_run.simulator.Send(kAcid);
    }

private:
    void PutIn(const std::string& step) {
        if (step == "Load Copro 3-1") m_run.simulator.Send("phase copro-low");
        if (step == "Load Copro 2-5") m_run.simulator.Send("phase copro-high");
        const int row = m_run.program->station.CurrentRow;
        if (StartsWith(step, "Load") && EndsWith(step, "Sample") && row <= kSamples)
            m_run.simulator.Send("level " + std::to_string(kSampleLevels[row - 1]));
    }

    StationRun& m_run;
    std::string m_step;
    int m_since = 0;
};

struct Saved {
    std::vector<std::string> boxes;  // the begin blank and the two copros
    std::vector<std::string> rows;   // Rb, Ra and the results of each sample
};

Saved SavedValues(StationRun& run) {
    Saved saved{{run.Box(0), run.Box(6), run.Box(8)}, {}};
    for (int row = 1; row <= kSamples; ++row) {
        std::string cells;
        for (int column : {kColRb, kColRa, kColChla, kColPhaeo, kColAcidR, kColQc})
            cells += run.Cell(row, column) + " ";
        saved.rows.push_back(cells);
    }
    return saved;
}

TEST(ReplayRun, ARecordedStationReplaysToTheSameSavedValues) {
    // The recorded run: one log line after every reading, one second apart on the program's clock,
    // so the log holds every reading the program took at the pace of a real instrument.
    auto recording = std::make_unique<StationRun>();
    std::string error;
    ASSERT_TRUE(recording->Open({"--interval", "50"}, error)) << error;
    RecordingAnalyst analyst(*recording);
    std::vector<std::string> steps;  // of each logged reading
    recording->onReading = [&] {
        recording->host->clock = AddSeconds(recording->host->clock, 1);
        WriteLogLine(*recording->program);
        steps.push_back(recording->Step());
        analyst.Look();
    };
    ASSERT_TRUE(recording->RunToTheEnd(false))
        << "the recorded run stopped at \"" << recording->Step() << "\"";
    const Saved recorded = SavedValues(*recording);
    std::vector<std::string> recordedRb;
    for (int row = 1; row <= kSamples; ++row) recordedRb.push_back(recording->Cell(row, kColRb));
    EXPECT_NEAR(NumberOf(recording->Cell(1, kColRb)), kSampleLevels[0], 0.01);
    EXPECT_NEAR(NumberOf(recording->Cell(2, kColRa)), kSampleLevels[1] / 1.8, 0.01);
    // The log is kept; the recorded program goes, so it cannot open the replay's pseudo-terminal
    // when that comes up under the number its own had.
    QTemporaryDir kept;
    const QString log = kept.filePath("chl002.csv");
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(
                        recording->host->Mapper().Map(recording->program->station.ReadingLog).string()),
                    log));
    recording.reset();

    // The replay, five times the recorded pace, slow enough for a busy machine to read every
    // reading apart; pressed where the log shows a load step ending.
    StationRun replay;
    ASSERT_TRUE(replay.Open({"--replay", log, "--speed", "5"}, error)) << error;
    std::size_t reading = 0;
    std::string firstDifference;
    replay.onReading = [&] {
        const std::size_t index = reading++;
        if (index >= steps.size()) return;
        // From a crowded read on the replay cannot follow the recording: compared up to there.
        if (replay.host->crowdedReads > 0) return;
        if (firstDifference.empty() && replay.Step() != steps[index])
            firstDifference = "reading " + std::to_string(index + 1) + ": step \"" + replay.Step() +
                              "\", recorded \"" + steps[index] + "\"";
        if (StartsWith(steps[index], "Load") && index + 1 < steps.size() && steps[index + 1] != steps[index])
            PressAction(*replay.program);
    };
    const bool ended = replay.RunToTheEnd(true);
    // Readings that pile up while the test is kept from running come in one read, and the reader
    // takes the first of a read only: the run cannot follow the recording then. What it saved
    // before must still be what the recording saved; on CI a crowded read fails the test.
    if (replay.host->crowdedReads > 0) {
        EXPECT_EQ(firstDifference, "");
        const Saved partial = SavedValues(replay);
        for (std::size_t i = 0; i < partial.boxes.size(); ++i) {
            if (!Trim(partial.boxes[i]).empty()) {
                EXPECT_EQ(partial.boxes[i], recorded.boxes[i]) << "box " << i;
            }
        }
        for (int row = 1; row <= kSamples; ++row) {
            if (!replay.Cell(row, kColRa).empty()) {
                EXPECT_EQ(partial.rows[row - 1], recorded.rows[row - 1]) << "row " << row;
            } else if (!replay.Cell(row, kColRb).empty()) {
                EXPECT_EQ(replay.Cell(row, kColRb), recordedRb[row - 1]) << "Rb of row " << row;
            }
        }
        const std::string why = std::to_string(replay.host->crowdedReads) +
                                " reads brought two readings: the machine was too busy after " +
                                std::to_string(reading) + " readings";
        if (std::getenv("CI")) FAIL() << why;
        GTEST_SKIP() << why << " (what came before matched the recording)";
    }
    ASSERT_TRUE(ended) << "the replay stopped at \"" << replay.Step() << "\" after " << reading << " of "
                       << steps.size() << " readings";
    EXPECT_EQ(firstDifference, "");
    const Saved replayed = SavedValues(replay);
    EXPECT_EQ(replayed.boxes, recorded.boxes);
    EXPECT_EQ(replayed.rows, recorded.rows);
    EXPECT_TRUE(replay.host->Asked().empty()) << replay.host->Asked().front();
}

}  // namespace
}  // namespace tavo
