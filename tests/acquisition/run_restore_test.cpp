#include <gtest/gtest.h>

#include "acquisition/RunRestore.h"
#include "acquisition/run_fixture.h"

namespace tavo {
namespace {

class RunRestoreTest : public test::RunFixture {
protected:
    void SetUp() override {
        home.Write("drives/x/chl/0707SLKALDblk", "0.0049\r\n0.0051\r\n");
        home.Write("drives/x/chl/chl007.csv",
                   "Sta,Samp,Step,Date,Time,Raw,Ave,RawRb,AveRb,AddAcid,AddAAve,RawRa,AveRa,Ave10\r\n"
                   "007,07,Save Rb,7/10/2007,2:05:33 PM,,,0.995,0.9950,,,,,0.995\r\n"
                   "2,07,10,138,8,,,0.9950,0.5050,,,,\r\n"
                   "2,08,10,138,8,,,0.8170,-99.000\r\n");
    }
};

// Only readings that the table lacks are offered: a station saved with them asks nothing.
TEST_F(RunRestoreTest, OffersOnlyWhatTheStationFileLacks) {
    WriteCell(program, 1, kColRb, "0.9950");
    WriteCell(program, 1, kColRa, "0.5050");
    WriteCell(program, 2, kColRb, "0.8170");
    WriteCell(program, 2, kColRa, "-99.000");
    OfferRunRestore(program);
    EXPECT_TRUE(host.messages.empty());

    WriteCell(program, 2, kColRa, "");
    host.answers = {Answer::No};
    OfferRunRestore(program);
    ASSERT_EQ(Titles(), std::vector<std::string>{"Restore Readings?"});
    EXPECT_EQ(Cell(2, kColRa), "");
}

TEST_F(RunRestoreTest, YesPutsTheReadingsBackAndGoesOnFromTheNextSample) {
    host.answers = {Answer::Yes};
    OfferRunRestore(program);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("holds the readings of 2 samples"), std::string::npos);
    EXPECT_NE(host.messages[0].text.find("begin blank 0.0051"), std::string::npos);
    EXPECT_EQ(Cell(1, kColRb), "0.9950");
    EXPECT_EQ(Cell(1, kColRa), "0.5050");
    EXPECT_FALSE(Cell(1, kColChla).empty());
    EXPECT_EQ(Cell(2, kColRa), "-99.000");
    EXPECT_EQ(program.run.RunBlank, "0.0051");
    EXPECT_EQ(program.station.CurrentRow, 3);
    EXPECT_EQ(program.run.RunMode, "SAMPLE");
}

}  // namespace
}  // namespace tavo
