#include "app/TableCommands.h"

#include <gtest/gtest.h>

#include "support/FakeHost.h"

namespace tavo {
namespace {

void Type(Program& program, const std::string& keys) {
    for (char c : keys) TypeIntoTable(program, c == ' ' ? "Space" : std::string(1, c));
}

// A value its station-file column cannot keep is said as it is typed, and the key is not taken.
TEST(TypeIntoTable, AKeyThatWouldMakeAValueTheStationFileCannotKeepIsRefused) {
    const struct {
        int column;
        const char* typed;
        const char* kept;
        std::size_t messages;
    } cases[] = {
        {kColDepth, "120.5", "120.5", 0}, {kColDepth, "120.55", "120.5", 1},
        {kColDepth, "12 5", "12 ", 1},    {kColSample, "99999", "9999", 1},
        {kColFilV, "138", "138", 0},      {kColRb, "9999.9999", "9999.9999", 0},
        {kColRb, "12345", "1234", 1},     {kColReadCom, "a long remark, typed", "a long remark, typed", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        test::TestProgram t;
        t.program.station.table.SetCurrentCell(1, c.column);
        Type(t.program, c.typed);
        EXPECT_EQ(t.program.station.table.Cell(1, c.column), c.kept);
        EXPECT_EQ(t.host.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(t.host.messages[0].title, kColumnTitles[static_cast<std::size_t>(c.column)]);
            TypeIntoTable(t.program, "Backspace");
            EXPECT_EQ(t.host.messages.size(), c.messages) << "taking a character off is never refused";
        }
    }
}

TEST(TypeIntoTable, ControlCharactersAreNoKeysOfACell) {
    test::TestProgram t;
    t.program.station.table.SetCurrentCell(1, kColReadCom);
    EXPECT_FALSE(TypeIntoTable(t.program, "\x7f"));
    EXPECT_FALSE(TypeIntoTable(t.program, "\x1b"));
    EXPECT_EQ(t.program.station.table.Cell(1, kColReadCom), "");
}

}  // namespace
}  // namespace tavo
