#include <gtest/gtest.h>

#include "config/ConfigurationTemplate.h"
#include "model/Configuration.h"
#include "station/StationFiles.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

// Settings that become parts of file names may not lead out of the data folder.
TEST(FileNameSettings, ASettingThatClimbsOutOfTheDataFolderIsRefusedByName) {
    const struct {
        int line;
        const char* value;
        const char* named;  // "" when the value is fine
    } cases[] = {
        {29, "\\..\\..\\..\\tmp\\x", "Copro1 (Low) (line 29"},
        {31, "2-5/../x", "Copro2 (High) (line 31"},
        {0, "..", "Cruise (line 0"},
        {6, "A/BCDEF", "Fluorometer (line 6"},
        {6, "KALDER/2", ""},  // only the first four characters name files
        {29, "3-1", ""},
        {0, "0707SL", ""},
        {31, "2.5", ""},
    };
    for (const auto& c : cases) {
        test::TestProgram t;
        t.program.configuration.lines = ConfigurationTemplate();
        SetConfigValue(t.program.configuration, c.line, c.value, 35, "R");
        const std::string refusal = FileNameSettingRefusal(t.program);
        if (*c.named == '\0')
            EXPECT_EQ(refusal, "") << c.value;
        else
            EXPECT_EQ(refusal.rfind(std::string("The setting ") + c.named, 0), 0u) << refusal;
    }
}

}  // namespace
}  // namespace tavo
