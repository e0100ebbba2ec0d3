#include "app/ConfigEditor.h"

#include <gtest/gtest.h>

#include "config/ConfigurationFile.h"
#include "config/ConfigurationTemplate.h"
#include "model/Events.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

class ConfigEditorTest : public ::testing::Test {
protected:
    ConfigEditorTest() {
        CreateDefaultConfiguration(p);
        p.station.ProcNumber = "1";
        OpenConfigEditor(p);
    }
    Screen& Editor() { return p.screens.frmEditCFG; }
    Control& Box(int line) { return Editor().At("Text1", kFirstSettingBox + line); }
    void Press(const char* button) { Click(p, Editor(), Editor().At(button)); }
    std::string FileLine(int n) {
        const auto lines = p.files.ReadLines(kConfigurationPath);
        return lines ? lines->at(static_cast<std::size_t>(n)) : "";
    }

    test::TestProgram t;
    test::FakeHost& host = t.host;
    Program& p = t.program;
};

TEST_F(ConfigEditorTest, ATextInANumericSettingIsRefusedByNameAndNothingIsWritten) {
    const struct {
        int line;
        const char* typed;
        const char* named;
    } cases[] = {
        {7, "0.0098x", "Machine Factor (line 7) must be a number"},
        {12, "1.5", "Minimum # of Reads (line 12) must be a whole number"},
        {15, "0.00 abc", "Default 1x Blank Values (line 15) must be numbers separated by blanks"},
        {28, "twelve", "Last Tube (line 28) must be a whole number"},
    };
    const std::string before = t.home.Read("tavo.cfg");
    for (const auto& c : cases) {
        TypeText(p, Editor(), Box(c.line), c.typed);
        TypeText(p, Editor(), Box(1), "Other Ship");
        host.messages.clear();
        Press("cmdUpdate");
        ASSERT_EQ(host.messages.size(), 1u) << c.typed;
        EXPECT_EQ(host.messages[0].text.rfind(c.named, 0), 0u) << host.messages[0].text;
        EXPECT_EQ(Editor().focus, Box(c.line).Key());
        EXPECT_EQ(t.home.Read("tavo.cfg"), before);
        EXPECT_FALSE(t.home.Exists("tavo.1")) << "no history copy of a refused update";
        EXPECT_EQ(ConfigValue(p.configuration, 1, 30), "Sea Lark");
        TypeText(p, Editor(), Box(c.line), "");
    }
    TypeText(p, Editor(), Box(7), " -0.5 ");
    Press("cmdUpdate");
    EXPECT_EQ(FileLine(7).substr(0, 5), "-0.5 ");
    EXPECT_EQ(FileLine(1).substr(0, 11), "Other Ship ");
}

// A pasted line break once went into tavo.cfg as a line of its own and shifted every later setting.
TEST_F(ConfigEditorTest, APastedLineBreakNeverSplitsALineOfTavoCfg) {
    TypeText(p, Editor(), Box(1), "Sea\r\nLark");
    TypeText(p, Editor(), Box(2), "TQA\nPMV");
    TypeText(p, Editor(), Box(3), "Q:\\quarn\r\n\\chl\\");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Data Output Path");
    EXPECT_EQ(Box(3).text, "Q:\\quarn\\2007\\0707\\chl\\") << "a path refuses it and keeps its text";
    TypeText(p, Editor(), Box(29), "3-1\t");
    EXPECT_EQ(Box(29).text, "3-1");
    Press("cmdUpdate");
    const auto lines = p.files.ReadLines(kConfigurationPath);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 41u);
    EXPECT_EQ(FileLine(1).substr(0, 36), "Sea  Lark" + std::string(26, ' ') + "0");
    EXPECT_EQ(FileLine(2).substr(0, 10), "TQA PMV   ");
    EXPECT_EQ(ConfigValue(p.configuration, 3, 30), "Q:\\quarn\\2007\\0707\\chl\\");
    EXPECT_EQ(ConfigValue(p.configuration, 29, 30), "3-1");
}

// A tab in a hand-edited line reaches the box as it stands: the update writes a blank for free text
// and names a path or a name instead of writing it back.
TEST_F(ConfigEditorTest, AControlCharacterFromAHandEditedLineIsBlankedOrRefusedAtTheUpdate) {
    p.configuration.lines[23] = "ROS\tA" + std::string(29, ' ') + "23 - Cast Type";
    p.configuration.lines[6] = "KAL\x1b" + std::string(31, ' ') + "06 - Fluorometer";
    Press("cmdCancel");
    OpenConfigEditor(p);
    host.messages.clear();
    Press("cmdUpdate");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(
        host.messages[0].text.rfind("Fluorometer (line 6) holds a line break or other control character", 0),
        0u)
        << host.messages[0].text;
    EXPECT_EQ(Editor().focus, Box(6).Key());
    EXPECT_FALSE(t.home.Exists("tavo.1"));
    TypeText(p, Editor(), Box(6), "KALDER");
    Press("cmdUpdate");
    EXPECT_EQ(FileLine(23).substr(0, 6), "ROS A ");
    EXPECT_EQ(FileLine(6).substr(0, 7), "KALDER ");
}

// A value longer than its readers take was used cut (a data folder nobody named) and one longer than
// the editor's 34 characters copied the line's tail again at every update; a number outside what the
// program works with was written and clamped later. Each is refused by name, with nothing written.
TEST_F(ConfigEditorTest, AValueLongerThanItsLineIsReadOrANumberOutOfRangeIsRefused) {
    const struct {
        int line;
        std::string typed;
        const char* named;
    } cases[] = {
        {3, "Q:\\quarn\\2007\\0707\\chl\\abcdefghij\\",
         "Data Output Path (line 3) is read as its first 30 characters; "
         "\"Q:\\quarn\\2007\\0707\\chl\\abcdefghij\\\" has 34"},
        {1, std::string(40, 's'), "Ship (line 1) is read as its first 30 characters"},
        {0, "0707SL-NORTH", "Cruise (line 0) is read as its first 10 characters"},
        {27, "TQA PMV RXB", "Last Analyst (line 27) is read as its first 10 characters"},
        {23, std::string(35, 'c'), "Cast Type (line 23) is read as its first 34 characters"},
        {12, "-5", "Minimum # of Reads (line 12) must be a whole number from 1 to 32767; \"-5\" is not"},
        {13, "25", "Reads To Average (line 13) must be a whole number from 2 to 20"},
        {13, "12345678901234567890", "Reads To Average (line 13) must be a whole number from 2 to 20"},
        {21, "-7", "Last Proc # (line 21) must be a whole number from 0 to 998"},
        {21, "999", "Last Proc # (line 21) must be a whole number from 0 to 998"},
        {9, "0",
         "Comm port (line 9) must be a port number from 1 to 256 or a device path such as /dev/ttyUSB0"},
        {9, "COM3", "Comm port (line 9) must be a port number from 1 to 256 or a device path"},
        {9, "/dev/serial/by-id/usb-FTDI A1", "Comm port (line 9) must not hold a blank"},
        {11, "0", "Tmp File Read Interval (line 11) must be a whole number from 1 to 86400000"},
        {20, "9901", "Starting Btl (line 20) must be a whole number from 0 to 9900"},
        {28, "30000", "Last Tube (line 28) must be a whole number from 0 to 29999"},
    };
    const std::string before = t.home.Read("tavo.cfg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeText(p, Editor(), Box(c.line), c.typed);
        host.messages.clear();
        Press("cmdUpdate");
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text.rfind(c.named, 0), 0u) << host.messages[0].text;
        EXPECT_EQ(Editor().focus, Box(c.line).Key());
        EXPECT_EQ(t.home.Read("tavo.cfg"), before);
        EXPECT_FALSE(t.home.Exists("tavo.1"));
        TypeText(p, Editor(), Box(c.line), "");
    }
    // The widest values and the ends of the ranges are written and read back whole.
    TypeText(p, Editor(), Box(3), "Q:\\quarn\\2007\\0707\\chl\\abcdef\\");
    TypeText(p, Editor(), Box(12), "1");
    TypeText(p, Editor(), Box(13), "20");
    TypeText(p, Editor(), Box(21), "998");
    host.messages.clear();
    Press("cmdUpdate");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "C:\\TAvo\\tavo.cfg updated.");
    Press("cmdUpdate");
    EXPECT_EQ(ConfigValue(p.configuration, 3, 30), "Q:\\quarn\\2007\\0707\\chl\\abcdef\\");
    EXPECT_EQ(FileLine(3).substr(30), "     03 - data output path") << "the comment stays in its place";
    EXPECT_EQ(ConfigValue(p.configuration, 13, 30), "20");
    EXPECT_EQ(ConfigValue(p.configuration, 21, 30), "998");
}

// A USB adapter's stable name is longer than the value field: the line takes it whole, pushes its
// comment on, and gives it back whole; a number written over it brings the comment back to its place.
TEST_F(ConfigEditorTest, TheCommPortTakesADevicePathOfAnyLengthAsWellAsANumber) {
    const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
    for (const std::string& typed : {std::string("/dev/ttyUSB0"), byId, byId + "-b", std::string("3")}) {
        SCOPED_TRACE(typed);
        TypeText(p, Editor(), Box(9), typed);
        host.messages.clear();
        Press("cmdUpdate");
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "C:\\TAvo\\tavo.cfg updated.");
        const std::string comment = "09 - Comport";
        const std::string line = FileLine(9);
        EXPECT_EQ(line, typed.size() < 35 ? typed + std::string(35 - typed.size(), ' ') + comment
                                          : typed + " " + comment);
        Press("cmdCancel");
        LoadConfiguration(p);
        OpenConfigEditor(p);
        EXPECT_EQ(Box(9).text, typed);
    }
}

TEST_F(ConfigEditorTest, TheBlankChoiceGoesBothWays) {
    EXPECT_TRUE(Editor().At("Option1", kCurrentBlank).checked);
    Click(p, Editor(), Editor().At("Option1", kAveBlank));
    Press("cmdUpdate");
    EXPECT_EQ(FileLine(17), "AVE" + std::string(32, ' ') +
                                "17 - Default Blank Values to save in data file (Current or Ave)");
    Press("cmdCancel");
    OpenConfigEditor(p);
    EXPECT_TRUE(Editor().At("Option1", kAveBlank).checked);
    Click(p, Editor(), Editor().At("Option1", kCurrentBlank));
    Press("cmdUpdate");
    EXPECT_EQ(FileLine(17).substr(0, 35), "Current" + std::string(28, ' '));
    Press("cmdCancel");
    OpenConfigEditor(p);
    EXPECT_TRUE(Editor().At("Option1", kCurrentBlank).checked);
}

}  // namespace
}  // namespace tavo
