// The demo's virtual bench: which cuvette goes in at which step, and when the acid follows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/BenchHands.h"

namespace tavo {
namespace {

using Commands = std::vector<std::string>;

struct Look {
    std::string step;
    long long atMs;
    Commands expected;
    int row = 0;  // CurrentRow
};

// Walks the steps of a run in order; every look must give exactly its commands.
void Walk(BenchHands& hands, const std::vector<Look>& looks) {
    for (const Look& look : looks) {
        const Commands got = hands.Look(BenchView{look.step, "3-1", "2-5", look.atMs, look.row});
        EXPECT_EQ(got, look.expected) << "at step \"" << look.step << "\", " << look.atMs << " ms";
    }
}

TEST(BenchHands, ChangesTheCuvetteAsTheRunAsks) {
    BenchHands hands;
    Walk(hands, {
                    {"&Start", 0, {}},
                    {"Reading Begin Blank", 200, {}},  // the simulator starts with the blank in
                    {"Save &Blank", 9000, {}},
                    {"Load Copro 3-1", 9200, {"phase copro-low"}},
                    {"Reading 3-1", 9400, {}},
                    {"Save 3-1", 19000, {}},
                    {"Load Copro 2-5", 19200, {"phase copro-high"}},
                    {"Reading 2-5", 19400, {}},
                    {"Load Station Sample", 29000, {"phase sample"}},
                    {"Reading Station Sample", 29200, {}},
                    {"Save Rb", 39000, {}},
                    {"Acidify", 42000, {}},
                    {"Acidify", 43800, {}},
                    {"Acidify", 44000, {"acid 2.0"}},
                    {"Acidify", 44200, {}},
                    {"Acidified", 45000, {}},
                    {"Reading Ra", 46000, {}},
                    {"Load Next Sample", 65000, {"phase sample"}},
                    {"Reading Station Sample", 66000, {}},
                });
}

// Space at "Acidify" before the hands added the acid, then Back to "Acidify": the acid goes in
// once, when the run needs it, and the next row gets its own sample.
TEST(BenchHands, TheAcidGoesInOncePerSampleWhateverMovesTheStep) {
    BenchHands hands(2000, {{3.0, 1.5}, {0.8, 0.5}});
    Walk(hands, {
                    {"Load 1st Sample", 0, {"level 3.0000"}, 1},
                    {"Acidify", 100, {}, 1},
                    {"Reading Ra", 200, {"acid 2.0000"}, 1},
                    {"Reading Ra", 2500, {}, 1},
                    {"Acidify", 2600, {}, 1},  // Back: the acid is in already
                    {"Acidify", 5000, {}, 1},
                    {"Reading Ra", 5200, {}, 1},
                    {"Save Ra", 6000, {}, 2},  // the saved value is shown, the row names the next
                    {"Load Next Sample", 6200, {"level 0.8000"}, 2},
                });
}

// Skip, Back, the mode options and the change-step dialog move the run by rows and steps the
// hands may never see in between: each sample step gets the sample of its row.
TEST(BenchHands, EverySampleStepGetsTheSampleOfItsRow) {
    BenchHands hands(500, {{3.0, 1.5}, {0.8, 0.5}, {1.0, 0.5}});
    Walk(hands, {
                    {"Load 1st Sample", 0, {"level 3.0000"}, 1},
                    {"Reading Station Sample", 100, {}, 1},
                    {"Load Next Sample", 200, {"level 0.8000"}, 2},  // skipped
                    {"Load Next Sample", 300, {"level 1.0000"}, 3},  // skipped again, the same step
                    {"Reading Station Sample", 400, {}, 3},
                    {"Save Rb", 500, {}, 3},
                    {"Acidify", 600, {}, 3},
                    {"Acidify", 1100, {"acid 2.0000"}, 3},
                    {"Reading Station Sample", 1200, {"level 1.0000"}, 3},  // Back after the acid
                    {"Load Blank", 1300, {"phase blank"}, 3},               // the blank option
                    {"Load Station Sample", 1400, {"level 1.0000"}, 3},     // the samples option
                    {"Reading Ra", 1500, {"acid 2.0000"}, 3},               // straight into Ra
                    {"Reading Ra", 1600, {"level 0.8000", "acid 1.6000"}, 2},
                });
}

TEST(BenchHands, SampleReadingWithoutASeenLoadStillGetsASample) {
    BenchHands hands;
    Walk(hands, {
                    {"Load 1st Sample", 0, {"phase sample"}},
                    {"Read Rb", 100, {}},  // the same sample, not yet acidified
                    {"Acidify", 200, {}},
                    {"Acidify", 2200, {"acid 2.0"}},
                    {"Read Rb", 2400, {"phase sample"}},
                });
}

// The demo station's samples read as planned for their rows; rows past the plan get any sample.
TEST(BenchHands, AStationsOwnSamplesReadAsPlannedByRow) {
    BenchHands hands(500, {{3.0, 1.5}, {0.8, 0.5}});
    Walk(hands, {
                    {"Load 1st Sample", 0, {"level 3.0000"}, 1},
                    {"Reading Station Sample", 100, {}, 1},
                    {"Acidify", 200, {}, 1},
                    {"Acidify", 700, {"acid 2.0000"}, 1},
                    {"Load Next Sample", 800, {"level 0.8000"}, 2},
                    {"Acidify", 900, {}, 2},
                    {"Acidify", 1400, {"acid 1.6000"}, 2},
                    {"Load Next Sample", 1500, {"phase sample"}, 3},
                    {"Acidify", 1600, {}, 3},
                    {"Acidify", 2100, {"acid 2.0"}, 3},
                });
}

TEST(BenchHands, EndReadingsTakeTheirStandards) {
    BenchHands hands;
    Walk(hands, {
                    {"Load Next Sample", 0, {"phase sample"}},
                    {"What's Next", 100, {}},
                    {"Load Blank", 200, {"phase blank"}},
                    {"Read Blank", 300, {}},
                    {"Load Low Standard", 400, {"phase low-standard"}},
                    {"Load High Standard", 500, {"phase high-standard"}},
                    {"Load Copro 3-1", 600, {"phase copro-low"}},
                });
}

}  // namespace
}  // namespace tavo
