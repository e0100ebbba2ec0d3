#include <gtest/gtest.h>

#include "sim/SimulatorCommand.h"

namespace tavo::sim {
namespace {

TEST(SimulatorCommandTest, AcceptsEveryCommandWithItsArgument) {
    struct Case {
        const char* line;
        CommandKind kind;
        double number;
        const char* name;
    };
    const Case cases[] = {
        {"level 2.5", CommandKind::kLevel, 2.5, ""},
        {"  noise\t0.0003  ", CommandKind::kNoise, 0.0003, ""},
        {"drift -0.002", CommandKind::kDrift, -0.002, ""},
        {"acid +2", CommandKind::kAcid, 2.0, ""},
        {"offscale", CommandKind::kOffscale, 0.0, ""},
        {"broken", CommandKind::kBroken, 0.0, ""},
        {"interval 20", CommandKind::kInterval, 20.0, ""},
        {"phase copro-low", CommandKind::kPhase, 0.0, "copro-low"},
        {"wait 500\r", CommandKind::kWait, 500.0, ""},
        {"quit", CommandKind::kQuit, 0.0, ""},
        {"", CommandKind::kNothing, 0.0, ""},
        {"# acid next", CommandKind::kNothing, 0.0, ""},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseCommand(c.line);
        ASSERT_TRUE(parsed.ok) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.command.kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(parsed.command.number, c.number) << c.line;
        EXPECT_EQ(parsed.command.name, c.name) << c.line;
    }
}

TEST(SimulatorCommandTest, RefusesMalformedLinesWithAReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"Level 3", "unknown command"},
        {"level", "takes one argument"},
        {"level 1 2", "takes one argument"},
        {"offscale now", "takes no argument"},
        {"level abc", "not a number"},
        {"level 2.5x", "not a number"},
        {"level nan", "not a number"},
        {"noise -0.1", "must not be negative"},
        {"acid 0", "must be above 0"},
        {"interval 0", "at least 1 ms"},
        {"interval 2.5", "whole number"},
        {"wait -5", "out of range"},
        {"phase lunch", "unknown phase \"lunch\""},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseCommand(c.line);
        EXPECT_FALSE(parsed.ok) << c.line;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.line << ": " << parsed.error;
    }
}

}  // namespace
}  // namespace tavo::sim
