#include "output/StationFile.h"

#include <gtest/gtest.h>

#include "common/Text.h"
#include "output_fixture.h"

namespace tavo {
namespace {

using test::OutputFixture;

TEST(StationFileSampleLine, RightJustifiesEveryFieldInItsWidth) {
    struct Case {
        std::string sample, depth, filV, exV, rb, ra;
        std::string line;
    };
    const Case cases[] = {
        {"07", "10", "138", "10", "0.9950", "0.5050", "2  07   10  138 10   1 '1'   09950   05050"},
        // A skipped sample keeps -99 with four zeros, one blank in front.
        {"08", "120.5", "100", "8", "-99.000", "-99.000", "2  08 120.5  100  8   1 '1' -990000 -990000"},
        // An empty field is kept as the 0 it reads as, so the fields after it keep their places; an
        // empty ExV as the 8 mL it computes with.
        {"9", "2", "", "", "12.3456", "", "2   9    2    0  8   1 '1'  123456   00000"},
        {"", "", "", "", "", "", "2   0    0    0  8   1 '1'   00000   00000"},
        // A text that fills its field or more is set apart by a blank; nothing is cut.
        {"12345", "1000.5", "1234.5", "10.5", "0.0001", "1", "2 12345 1000.5 1234.5 10.5   1 '1'   00001   10000"},
        {"9999", "99999", "999.9", "7.5", "9999.9999", "-999.9999",
         "2 9999 99999 999.9 7.5   1 '1' 99999999 -9999999"},
    };
    for (const Case& c : cases) {
        RowTexts row;
        row[kColSample] = c.sample;
        row[kColDepth] = c.depth;
        row[kColFilV] = c.filV;
        row[kColExV] = c.exV;
        row[kColRb] = c.rb;
        row[kColRa] = c.ra;
        EXPECT_EQ(StationFileSampleLine(row), c.line) << c.sample;
    }
}

TEST(StoredReading, KeepsFourDecimalsAsAWholeNumberOfAtLeastFiveDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.9950", "09950"},    {"1.2345", "12345"}, {"47.0000", "470000"}, {"-0.5", "-05000"},
        {"-99.000", "-990000"}, {"", "00000"},       {"abc", "00000"},      {"0.00004", "00000"},
    };
    for (const auto& [cell, stored] : cases) EXPECT_EQ(StoredReading(cell), stored) << cell;
}

TEST(StationFileMisfit, SaysWhatAColumnOfTheStationFileCannotKeep) {
    const struct {
        int column;
        const char* cell;
        const char* said;  // "" when it fits
    } cases[] = {
        {kColSample, "9999", ""},
        {kColSample, "10000", "S# is kept in 4 characters of the station file: \"10000\" does not fit."},
        {kColDepth, " 120.5 ", ""},
        {kColDepth, "1200.5", "Dpt is kept in 5 characters of the station file: \"1200.5\" does not fit."},
        {kColDepth, "12 0",
         "Dpt is one field of the station file: \"12 0\" holds a blank, which would split it."},
        {kColFilV, "999.9", ""},
        {kColFilV, "138 ml",
         "FilV is one field of the station file: \"138 ml\" holds a blank, which would split it."},
        {kColRb, "9999.9999", ""},
        {kColRa, "-999.9999", ""},
        {kColRb, "10000",
         "Rb is kept in the station file as 10000 times its value, in 8 characters: \"10000\" does not fit "
         "(from -999.9999 to 9999.9999)."},
        {kColRa, "-1000",
         "Ra is kept in the station file as 10000 times its value, in 8 characters: "
         "\"-1000\" does not fit (from -999.9999 to 9999.9999)."},
        {kColExV, "7.5", ""},
        {kColExV, "10.5", "ExV is kept in 3 characters of the station file: \"10.5\" does not fit."},
        {kColExV, "1 0", "ExV is one field of the station file: \"1 0\" holds a blank, which would split it."},
        {kColFlV, "123456", ""},  // the file keeps "1" there
        {kColReadCom, "a remark of many words", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StationFileMisfit(c.column, c.cell), c.said) << c.cell;
}

class StationFileHeaderTest : public OutputFixture {};

TEST_F(StationFileHeaderTest, NamesTheStationItsBlanksAndItsCalibration) {
    program.station.SampleCount = 3;
    EXPECT_EQ(StationFileHeaderLines(program),
              (std::vector<std::string>{"93.3 70.0", "KALDER", "0.0412 0.0412 0.0412 0.0412",
                                        "0.0431 0.0431 0.0431 0.0431", "005   3  0.00987  2.011"}));
}

TEST_F(StationFileHeaderTest, CompletesABeginBlankOfZeroAndStandsInForAnEmptyEndBlank) {
    struct Case {
        std::string begin, end, runBlank;
        short samples;
        std::string line3, line4, line5;
    };
    const Case cases[] = {
        {"0", "", "0.0050", 12, "0.0050 0.0050 0.0050 0.0050", "0.0050 0.0050 0.0050 0.0050",
         "005   12  0.00987  2.011"},
        // Without a run blank the logged average stands in.
        {" 0 ", "0.0431", "", 100, "0.0450 0.0450 0.0450 0.0450", "0.0431 0.0431 0.0431 0.0431",
         "005   100  0.00987  2.011"},
        // A file of fewer than five lines gave a negative count: no blank in front of its sign.
        {"0.0412", "", "", -2, "0.0412 0.0412 0.0412 0.0412", "0.0412 0.0412 0.0412 0.0412",
         "005  -2  0.00987  2.011"},
    };
    for (const Case& c : cases) {
        BlankBox(program, 0).text = c.begin;
        BlankBox(program, 1).text = c.end;
        program.run.RunBlank = c.runBlank;
        program.station.SampleCount = c.samples;
        const std::vector<std::string> lines = StationFileHeaderLines(program);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[2], c.line3) << c.begin;
        EXPECT_EQ(lines[3], c.line4) << c.begin;
        EXPECT_EQ(lines[4], c.line5) << c.begin;
        if (c.begin != "0.0412")
            EXPECT_EQ(BlankBox(program, 0).text, Left(lines[2], 6));  // the box shows it too
    }
}

TEST_F(StationFileHeaderTest, AStationRunBeforeKeepsItsEndValuesUntilAnEndBlankIsRead) {
    struct Case {
        std::string loaded;  // line 4 of the station file as loaded
        std::string endBox;
        std::string line4;
    };
    const Case cases[] = {
        {"0.0070 0.0070 0.0070 0.0070", "0", "0.0070 0.0070 0.0070 0.0070"},
        {"0.0070 0.0070 0.0070 0.0070", "", "0.0070 0.0070 0.0070 0.0070"},
        // An end blank read since the load is the station's end blank now.
        {"0.0070 0.0070 0.0070 0.0070", "0.0062", "0.0062 0.0062 0.0062 0.0062"},
        // A base file not run yet holds no end values: the box as it is.
        {"0.0 0.0 0.0 0.0", "0", "0 0 0 0"},
        {"0.0 0.0 0.0 0.0", "", "0.0412 0.0412 0.0412 0.0412"},
    };
    for (const Case& c : cases) {
        program.station.records.Clear();
        for (int field = 0; field < 4; ++field)
            program.station.records.SetField(3, field, SplitWords(c.loaded)[static_cast<std::size_t>(field)]);
        BlankBox(program, 1).text = c.endBox;
        EXPECT_EQ(StationFileHeaderLines(program)[3], c.line4) << c.loaded << " / " << c.endBox;
    }
}

}  // namespace
}  // namespace tavo
