#include "station/StationFileLayout.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(FixedWidthSampleFields, CutsALineOfAnEarlierVersionAtTheLayoutsWidths) {
    struct Case {
        const char* line;
        StoredSampleFields fields;
    };
    const Case cases[] = {
        // A depth of five characters runs into the bottle number.
        {"2  09100.5  138  8   1 '1'   10150   05050",
         {"2", "09", "100.5", "138", "8", "1", "'1'", "10150", "05050"}},
        // A filtered volume of five characters runs into the depth.
        {"2  07   10138.5  8   1 '1'   09950   05050",
         {"2", "07", "10", "138.5", "8", "1", "'1'", "09950", "05050"}},
        // A four-character bottle number runs into the "2", a three-character ExV into FilV.
        {"21234   10  1387.5   1 '1'   09950   05050",
         {"2", "1234", "10", "138", "7.5", "1", "'1'", "09950", "05050"}},
        // Readings of eight characters run into "'1'" and into each other.
        {"2  07   10  138  8   1 '1'1234567899999999",
         {"2", "07", "10", "138", "8", "1", "'1'", "12345678", "99999999"}},
        // Every field at its width, a skipped sample's stored value.
        {"299999999999999999   1 '1'-990000012345678",
         {"2", "9999", "99999", "99999", "999", "1", "'1'", "-9900000", "12345678"}},
        // An empty depth (no blank-split could tell where it was); trailing blanks are no field.
        {"2  09       138  8   1 '1'   10150   05050  ",
         {"2", "09", "", "138", "8", "1", "'1'", "10150", "05050"}},
    };
    for (const Case& c : cases) {
        const auto fields = FixedWidthSampleFields(c.line);
        ASSERT_TRUE(fields) << c.line;
        for (int f = 0; f < kStoredSampleFields; ++f)
            EXPECT_EQ((*fields)[static_cast<std::size_t>(f)], c.fields[static_cast<std::size_t>(f)])
                << c.line << " field " << f;
    }
}

TEST(FixedWidthSampleFields, LeavesLinesOfOtherLayoutsToTheBlanks) {
    for (const char* line : {
             "2 07    3  138 8 ",                                  // a created line
             "2 12345 1000.5 1234.5 10.5   1 '1'   00001   10000",  // wider fields set apart by blanks
             "2  07 1000.5  138  8   1 '1'   09950   05050",       // a field wider than its width
             "2  07   10  138  8   1 '1'   09950   0505",          // one character short
             "3  07   10  138  8   1 '1'   09950   05050",         // not "2" first
             "2  07   10  138  8   1 '2'   09950   05050",         // not "'1'"
             "2  07   10  138  8   1 '1'   09.50   05050",         // a reading that is not stored digits
             "2  0 7  10  138  8   1 '1'   09950   05050",         // a blank inside a field
         })
        EXPECT_FALSE(FixedWidthSampleFields(line)) << line;
}

}  // namespace
}  // namespace tavo
