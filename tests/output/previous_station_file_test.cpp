#include "output/PreviousStationFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/FakeHost.h"

namespace tavo {
namespace {

TEST(SaveStamp, RunsDateAndTimeTogetherWithoutBlanksColonsOrSlashes) {
    EXPECT_EQ(SaveStamp({2007, 7, 10, 14, 5, 33}), "710200720533PM");
    EXPECT_EQ(SaveStamp({2007, 12, 1, 0, 0, 0}), "1212007120000AM");
    EXPECT_NE(SaveStamp({2007, 7, 10, 14, 5, 33}), SaveStamp({2007, 7, 10, 14, 5, 34}));
}

struct KeepCase {
    const char* story;
    std::vector<std::string> present;  // files in the folder before the save
    std::string loaded;
    std::vector<KeptFile> kept;
    std::string stationPath;
};

// Each case with its files present in folder (below the test home) before the save.
template <std::size_t N>
void ExpectPlans(const KeepCase (&cases)[N], const std::string& folder, const std::string& stamp) {
    for (const KeepCase& c : cases) {
        test::TempHome home;
        for (const std::string& name : c.present) home.Write(folder + name, "old\r\n");
        const KeepPlan plan = PlanKeptFiles(home.Files(), c.loaded, stamp);
        ASSERT_EQ(plan.files.size(), c.kept.size()) << c.story;
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(plan.files[i].from, c.kept[i].from) << c.story;
            EXPECT_EQ(plan.files[i].to, c.kept[i].to) << c.story;
            EXPECT_EQ(plan.files[i].copy, c.kept[i].copy) << c.story;
        }
        EXPECT_EQ(plan.stationPath, c.stationPath) << c.story;
    }
}

TEST(PlanKeptFiles, KeepsTheCreatedFileFirstAndStampsLaterOnes) {
    const std::string stamp = "710200720533PM";
    const std::string d = "X:\\chl\\";
    const KeepCase cases[] = {
        {"first save", {"chl005"}, d + "chl005", {{d + "chl005", d + "chl005Base", true}}, d + "chl005"},
        {"second save",
         {"chl005", "chl005Base"},
         d + "chl005",
         {{d + "chl005", d + "chl005" + stamp, true}},
         d + "chl005"},
        {"reloaded from the created copy",
         {"chl005", "chl005Base"},
         d + "chl005Base",
         {{d + "chl005Base", d + "chl005Base" + stamp, false}, {d + "chl005", d + "chl005" + stamp, true}},
         d + "chl005"},
        {"reloaded, never saved",
         {"chl005Base"},
         d + "chl005Base",
         {{d + "chl005Base", d + "chl005Base" + stamp, false}},
         d + "chl005"},
        {"nothing to keep", {}, d + "chl005", {}, d + "chl005"},
        {"a second save within the same second",
         {"chl005", "chl005Base", "chl005" + stamp, "chl005" + stamp + "-2"},
         d + "chl005",
         {{d + "chl005", d + "chl005" + stamp + "-3", true}},
         d + "chl005"},
    };
    ExpectPlans(cases, "drives/x/chl/", stamp);
}

// "Base" marks the created copy in the file name only; a folder may carry the word too.
TEST(PlanKeptFiles, LeavesBaseInTheFolderNames) {
    const std::string stamp = "710200720533PM";
    const std::string d = "X:\\DataBase\\0707\\chl\\";
    const KeepCase cases[] = {
        {"first save", {"chl005"}, d + "chl005", {{d + "chl005", d + "chl005Base", true}}, d + "chl005"},
        {"reloaded from the created copy",
         {"chl005", "chl005Base"},
         d + "chl005Base",
         {{d + "chl005Base", d + "chl005Base" + stamp, false}, {d + "chl005", d + "chl005" + stamp, true}},
         d + "chl005"},
        {"nothing to keep", {}, d + "chl005", {}, d + "chl005"},
    };
    ExpectPlans(cases, "drives/x/DataBase/0707/chl/", stamp);
}

TEST(KeepFiles, CopiesTheStationFileAndRenamesTheCreatedCopy) {
    test::TempHome home;
    home.Write("drives/x/chl/chl005", "measured\r\n");
    home.Write("drives/x/chl/chl005Base", "created\r\n");
    const TextFiles files = home.Files();
    const KeepPlan plan = PlanKeptFiles(files, "X:\\chl\\chl005Base", "S");
    ASSERT_TRUE(KeepFiles(files, plan.files));
    EXPECT_FALSE(home.Exists("drives/x/chl/chl005Base"));
    EXPECT_EQ(home.Read("drives/x/chl/chl005BaseS"), "created\r\n");
    EXPECT_EQ(home.Read("drives/x/chl/chl005S"), "measured\r\n");
    EXPECT_EQ(home.Read("drives/x/chl/chl005"), "measured\r\n");  // still there until it is replaced
}

// The file before is kept under a second name, not copied; the station file replaced afterwards
// leaves it as it was, also when the station file is a link to a file elsewhere (the kept name is
// the file's, not a second link that would follow the new one), and on a share without second
// names it is copied.
TEST(KeepFiles, TheKeptFileHoldsTheBytesBeforeOnceTheStationFileIsReplaced) {
    struct NoLinks : FileCalls {
        bool Link(const std::filesystem::path&, const std::filesystem::path&) override { return false; }
    };
    for (const bool linked : {false, true})
        for (const bool withLinks : {true, false}) {
            const std::string story =
                std::string(linked ? "a link to the station file" : "the station file") +
                (withLinks ? "" : ", no second names");
            test::TempHome home;
            home.Write(linked ? "drives/x/runs/chl005" : "drives/x/chl/chl005", "measured\r\n");
            std::filesystem::create_directories(home.path / "drives/x/chl");
            if (linked)
                std::filesystem::create_symlink(home.path / "drives/x/runs/chl005",
                                                home.path / "drives/x/chl/chl005");
            const TextFiles plain = home.Files();
            const TextFiles files =
                withLinks ? plain : TextFiles(plain.Mapper(), std::make_shared<NoLinks>());
            const KeepPlan plan = PlanKeptFiles(files, "X:\\chl\\chl005", "S");
            ASSERT_TRUE(KeepFiles(files, plan.files)) << story;
            ASSERT_TRUE(files.WriteLines("X:\\chl\\chl005", {"saved"})) << story;
            EXPECT_EQ(home.Read("drives/x/chl/chl005Base"), "measured\r\n") << story;
            EXPECT_FALSE(std::filesystem::is_symlink(home.path / "drives/x/chl/chl005Base")) << story;
            EXPECT_EQ(home.Read("drives/x/chl/chl005"), "saved\r\n") << story;
            EXPECT_EQ(std::filesystem::is_symlink(home.path / "drives/x/chl/chl005"), linked) << story;
        }
}

}  // namespace
}  // namespace tavo
