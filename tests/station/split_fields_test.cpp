#include <gtest/gtest.h>

#include <vector>

#include "station/SplitFields.h"

namespace tavo {
namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> fields;
    int breaks;
};

TEST(SplitFields, SplitsAtRunsOfBlanks) {
    const SplitCase cases[] = {
        {"2  07   10", {"2", "07", "10"}, 2},
        {"2 07    3  138 8 ", {"2", "07", "3", "138", "8"}, 5},  // a trailing blank counts once more
        {"093.3", {"093.3"}, 0},
        {"", {}, 0},
        {"   2 07", {"2", "07"}, 1},   // leading blanks start no field
        {"a\tb c", {"a\tb", "c"}, 1},  // only blanks separate
    };
    for (const SplitCase& c : cases) {
        StationRecords records;
        EXPECT_EQ(SplitFields(records, c.line, 5), c.breaks) << c.line;
        EXPECT_EQ(CountFields(c.line), static_cast<int>(c.fields.size())) << c.line;
        for (std::size_t f = 0; f < kRecordFields; ++f)
            EXPECT_EQ(records.Field(5, static_cast<int>(f)), f < c.fields.size() ? c.fields[f] : "")
                << c.line << " " << f;
    }
}

TEST(SplitFields, KeepsFourteenFieldsOfALongerLine) {
    StationRecords records;
    EXPECT_EQ(SplitFields(records, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", 104), 15);
    EXPECT_EQ(records.Field(104, 13), "13");
    EXPECT_EQ(records.Field(104, 0), "0");
}

TEST(SplitFields, RefusesRowsOutsideTheRecords) {
    StationRecords records;
    EXPECT_EQ(SplitFields(records, "2 07", 105), -1);
    EXPECT_EQ(SplitFields(records, "2 07", -1), -1);
}

}  // namespace
}  // namespace tavo
