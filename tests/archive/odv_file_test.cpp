// The ODV spreadsheet read as a tab-separated table, as ODV and a data manager's script read it.

#include "archive/OdvFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "archive_fixture.h"

namespace tavo::testing {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find('\t', from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

// The comment lines, the column names and the rows of a spreadsheet.
struct Table {
    std::vector<std::string> comments;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;

    std::size_t Column(const std::string& name) const {
        return std::find(columns.begin(), columns.end(), name) - columns.begin();
    }
    // The value and the flag of a variable in a row: the flag is the column after it.
    std::pair<std::string, std::string> Value(std::size_t row, const std::string& name) const {
        const std::size_t c = Column(name);
        return {rows.at(row).at(c), rows.at(row).at(c + 1)};
    }
};

Table Read(const std::vector<std::string>& lines) {
    Table table;
    for (const std::string& line : lines) {
        if (line.starts_with("//")) {
            EXPECT_TRUE(table.columns.empty()) << "a comment after the column names: " << line;
            table.comments.push_back(line);
        } else if (table.columns.empty()) {
            table.columns = Fields(line);
        } else {
            table.rows.push_back(Fields(line));
        }
    }
    return table;
}

const std::vector<std::string> kColumns = {"Cruise",
                                           "Station",
                                           "Type",
                                           "yyyy-mm-ddThh:mm:ss.sss",
                                           "Longitude [degrees_east]",
                                           "Latitude [degrees_north]",
                                           "Bot. Depth [m]",
                                           "Depth [m]",
                                           "QV:SEADATANET",
                                           "Chlorophyll a [mg/m^3]",
                                           "QV:SEADATANET",
                                           "Phaeopigment [mg/m^3]",
                                           "QV:SEADATANET"};

TEST(OdvSpreadsheet, HasTheColumnsAndOneRowPerSample) {
    const std::vector<CruiseSample> samples = TwoStations();
    const Table table = Read(OdvSpreadsheetLines(samples, "0707SL"));
    EXPECT_EQ(table.columns, kColumns);
    ASSERT_EQ(table.rows.size(), samples.size());
    for (const auto& row : table.rows) {
        ASSERT_EQ(row.size(), kColumns.size());
        EXPECT_EQ(row[0], "0707SL");
        EXPECT_EQ(row[2], "B");
    }
    EXPECT_EQ(table.rows[0][1], "93.3 30.0");
    EXPECT_EQ(table.rows[0][3], "2007-07-10T13:05:33.000");
    EXPECT_EQ(table.rows[0][4], "-117.3927");
    EXPECT_EQ(table.rows[0][5], "32.9003");
    EXPECT_EQ(table.rows[0][6], "");  // no bottom depth known
    EXPECT_EQ(OdvFileName("0707SL"), "0707SL_odv.txt");
}

TEST(OdvSpreadsheet, FlagsGoodQcAndMissing) {
    const Table table = Read(OdvSpreadsheetLines(TwoStations(), "0707SL"));
    std::set<std::string> flags;
    for (const auto& row : table.rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            if (table.columns[c] == "QV:SEADATANET") flags.insert(row[c]);
    EXPECT_TRUE(std::includes(std::set<std::string>{"1", "3", "9"}.begin(),
                              std::set<std::string>{"1", "3", "9"}.end(), flags.begin(), flags.end()));
    using V = std::pair<std::string, std::string>;
    EXPECT_EQ(table.Value(0, "Chlorophyll a [mg/m^3]"), V("0.262", "1"));
    EXPECT_EQ(table.Value(3, "Chlorophyll a [mg/m^3]"), V("0.884", "3"));  // the QC flag
    EXPECT_EQ(table.Value(3, "Phaeopigment [mg/m^3]"), V("0.300", "3"));
    EXPECT_EQ(table.Value(3, "Depth [m]").second, "1") << "the QC flag is the pigments', not the depth's";
    EXPECT_EQ(table.Value(4, "Chlorophyll a [mg/m^3]"), V("", "9"));  // no result: empty, missing
    EXPECT_EQ(table.Value(5, "Depth [m]"), V("", "9"));
    EXPECT_EQ(table.Value(6, "Depth [m]"), V("10", "1"));
}

TEST(OdvSpreadsheet, SaysItsVersionAndTheKnownVocabularyCodes) {
    const Table table = Read(OdvSpreadsheetLines(TwoStations(), "0707SL"));
    const auto has = [&](const std::string& part) {
        return std::any_of(table.comments.begin(), table.comments.end(),
                           [&](const std::string& c) { return c.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("//<Version>ODV Spreadsheet V4.0</Version>"));
    // Each mapped local name is a column's name without its unit.
    EXPECT_TRUE(
        has("<subject>SDN:LOCAL:Chlorophyll a</subject><object>SDN:P01::CPHLFLP1</object>"
            "<units>SDN:P06::UMMC</units>"));
    EXPECT_TRUE(has("<subject>SDN:LOCAL:Depth</subject><object>SDN:P01::ADEPZZ01</object>"));
    EXPECT_FALSE(has("SDN:LOCAL:Phaeopigment"));  // no vocabulary code known for it
}

TEST(OdvSpreadsheet, AStationNameCannotAddAColumnOrARow) {
    std::vector<CruiseSample> samples = TwoStations();
    samples[0].line = "93.3\t30";
    samples[0].station = "a\r\nb";
    const Table table = Read(OdvSpreadsheetLines(samples, "0707SL"));
    ASSERT_EQ(table.rows.size(), samples.size());
    EXPECT_EQ(table.rows[0].size(), kColumns.size());
    EXPECT_EQ(table.rows[0][1], "93.3 30 a  b");
}

TEST(OdvSpreadsheet, FlagsValuesBelowAKnownDetectionLimitSix) {
    const Table none = Read(OdvSpreadsheetLines(TwoStations(), "0707SL"));
    EXPECT_TRUE(std::count(none.comments.begin(), none.comments.end(),
                           "//Detection limit of Chlorophyll a: none established"));
    const Table known = Read(OdvSpreadsheetLines(TwoStations(), "0707SL", {0.3, std::nullopt}));
    EXPECT_EQ(known.Value(0, "Chlorophyll a [mg/m^3]"), (std::pair<std::string, std::string>{"0.262", "6"}));
    EXPECT_EQ(known.Value(1, "Chlorophyll a [mg/m^3]"), (std::pair<std::string, std::string>{"1.452", "1"}));
    EXPECT_EQ(known.Value(0, "Phaeopigment [mg/m^3]"), (std::pair<std::string, std::string>{"0.180", "1"}));
}

TEST(OdvSpreadsheet, ASecondCastAtAStationIsItsOwnStationAndNoControlCharacterStays) {
    std::vector<CruiseSample> samples = TwoStations();
    CruiseSample second = samples[2];
    second.procNumber = "009";
    second.cast = 2;
    samples.push_back(second);
    for (std::size_t i = 3; i < 7; ++i) samples[i].station = "35.0\x01\x1b[2J";  // whatever a CTD header held
    const Table table = Read(OdvSpreadsheetLines(samples, "0707SL"));
    std::vector<std::string> stations;
    for (const auto& row : table.rows) stations.push_back(row.at(table.Column("Station")));
    EXPECT_EQ(stations, (std::vector<std::string>{"93.3 30.0 cast 007", "93.3 30.0 cast 007",
                                                  "93.3 30.0 cast 007", "93.3 35.0  [2J", "93.3 35.0  [2J",
                                                  "93.3 35.0  [2J", "93.3 35.0  [2J", "93.3 30.0 cast 009"}));
}

}  // namespace
}  // namespace tavo::testing
