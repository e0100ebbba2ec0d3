#include "output/StationReport.h"

#include <gtest/gtest.h>

#include <functional>

#include "output/ResultLog.h"
#include "output_fixture.h"

namespace tavo {
namespace {

using test::OutputFixture;

const std::vector<std::string> kHeaderBody = {
    "    Expedition: Pelamar 0707SL                          Cast 005",
    "    Ship: Sea Lark                            Station: 93.3 70.0",
    "    Filtered: 7/10/2007 3:05:33 PM           Fluorometer: KALDER",
    "    Read: 7/10/2007 7:15:30 PM              F=0.00987, tau=2.011",
    "    Read by: TQA                        begin/end: 0.0412/0.0431",
    "                                        Copro 3-1: 1.5210/1.5340",
    "                                        Copro 2-5: 5.0110/5.0220",
    "",
    "     TUBE NISK DEPTH  FILV EXTV    Rb      Ra     CHLA    PHAEO     AR   QC",
    "    ==========================================================================",
};

std::vector<std::string> Concat(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class StationReportTest : public OutputFixture {
protected:
    std::vector<std::string> Header(ReportTarget target) {
        return ReportHeaderLines(ReportHeaderOf(program), target);
    }
};

TEST_F(StationReportTest, HeaderOfTheTextFileAndThePrinter) {
    const auto expected =
        Concat({"", "", "     P e l a m a r   F l u o r o m e t e r   D a t a   L o g", ""}, kHeaderBody);
    EXPECT_EQ(Header(ReportTarget::TextFile), expected);
    EXPECT_EQ(Header(ReportTarget::Printer), expected);
}

TEST_F(StationReportTest, HeaderOfTheHtmlReportIsBoldUpToTheShipLine) {
    std::vector<std::string> body = kHeaderBody;
    body[1] += "</B>";
    EXPECT_EQ(Header(ReportTarget::Html),
              Concat({"<html>", "<body>", "<pre>",
                      "<B>     P e l a m a r   F l u o r o m e t e r   D a t a   L o g ", ""},
                     body));
}

TEST_F(StationReportTest, HtmlReportShowsMarkupInItsTextsAsText) {
    StaInfo(program, 1).text = "<i>93.3 & 70</i>";
    program.shared.ShipName = "R/V <Lark>";
    const auto html = Header(ReportTarget::Html);
    const auto text = Header(ReportTarget::TextFile);
    // Escaped after padding: the page shows the same columns as the text file.
    EXPECT_EQ(text[5], "    Ship: R/V <Lark>                   Station: <i>93.3 & 70</i>");
    EXPECT_EQ(html[6],
              "    Ship: R/V &lt;Lark&gt;                   Station: &lt;i&gt;93.3 &amp; 70&lt;/i&gt;</B>");
}

// A station name read from a CTD or base file may carry control bytes: the page gets blanks.
TEST_F(StationReportTest, HtmlReportShowsControlBytesAsBlanks) {
    StaInfo(program, 1).text =
        "93.3\x1b[2J\x0c"
        "70";
    EXPECT_EQ(Header(ReportTarget::Html)[6],
              "    Ship: Sea Lark                          Station: 93.3 [2J 70</B>");
}

TEST_F(StationReportTest, HeaderLinesKeepLongPartsWhole) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int line;  // index in the text file's header
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a long ship name pushes the station right",
         [&] { program.shared.ShipName = "Research Vessel Sea Lark II"; }, 5,
         "    Ship: Research Vessel Sea Lark II            Station: 93.3 70.0"},
        {"an empty end blank leaves the slash", [&] { BlankBox(program, 1).text = ""; }, 8,
         "    Read by: TQA                              begin/end: 0.0412/"},
        {"no filtration time imported", [&] { program.station.FiltrationStamp.reset(); }, 6,
         "    Filtered: 12:00:00 AM                    Fluorometer: KALDER"},
        {"trimmed cruise and copro names",
         [&] {
             program.shared.CruiseCode = " 0707SL ";
             program.shared.LowCoproId = " 3-1 ";
         },
         4, "    Expedition: Pelamar 0707SL                          Cast 005"},
        {"a station name longer than its part",
         [&] { StaInfo(program, 1).text = "93.3 70.0 second cast, deep"; }, 5,
         "    Ship: Sea Lark                    Station: 93.3 70.0 second cast, deep"},
    };
    for (const Case& c : cases) {
        Fill();
        c.change();
        EXPECT_EQ(Header(ReportTarget::TextFile)[static_cast<std::size_t>(c.line)], c.expected) << c.what;
    }
}

TEST(FormatReportRow, RightJustifiesEachCellToItsWidth) {
    struct Case {
        std::vector<std::string> cells;  // V#, S#, Dpt, Rb, Ra, Chla, Phaeo, AcidR, QC, FilV, ExV
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"21", "07", "10", "0.9000", "0.5000", "0.123", "0.045", "1.80", "", "138", "8"},
         "      21    07    10   138    8  0.9000  0.5000   0.123   0.045   1.80     "},
        {{"12", "", "", "", "", "", "", "", "****", "", ""},
         "      12                                                               ****"},
        {{"123456789", "1", "5", "12.3456", "-99.000", "-99.000", "-99.000", "-99.00", "*", "1000", "10"},
         "123456789     1     5  1000   10 12.3456 -99.000 -99.000 -99.000 -99.00    *"},
        // A value that fills its width is set apart from the one before it by a blank.
        {{"58", "08", "20", "-99.0000", "-99.0000", "-99.000", "-99.000", "-99.00", "****", "138", "8"},
         "      58    08    20   138    8 -99.0000 -99.0000 -99.000 -99.000 -99.00 ****"},
        {{"7", "9999", "120.5", "9999.9999", "0.5000", "12345.678", "0.045", "123.456", "*****", "99999",
          "12345"},
         "       7  9999 120.5 99999 12345 9999.9999  0.5000 12345.678   0.045 123.456 *****"},
        {{}, std::string(75, ' ')},
    };
    for (const Case& c : cases) {
        RowTexts row;
        for (std::size_t i = 0; i < c.cells.size(); ++i) row[i] = c.cells[i];
        EXPECT_EQ(FormatReportRow(row), c.expected);
    }
    EXPECT_EQ(FormatReportRow(RowTexts{}).size(), kResultLogHeader.size());
}

TEST_F(StationReportTest, PrinterGetsTheFontAndTheFileBesideTheReportFirst) {
    StationReport report;
    WriteReportHeader(program, ReportTarget::Printer, report);
    WriteReportRow(program, ReportTarget::Printer, report, Row({"21", "07", "10"}));
    EXPECT_EQ(host.font, "COURIER NEW");
    EXPECT_EQ(host.fontSize, 12);
    EXPECT_EQ(host.printFile, program.files.NativePath("X:\\chl\\chl005.pdf"));
    EXPECT_EQ(host.printed,
              Concat(Header(ReportTarget::Printer),
                     {"      21    07    10                                                       "}));
    EXPECT_TRUE(report.textLines.empty());
    EXPECT_TRUE(report.htmlLines.empty());
}

TEST_F(StationReportTest, HtmlReportEndsWithItsProfileOnlyWhenRowsHaveResults) {
    const RowTexts measured =
        Row({"21", "07", "10", "0.9000", "0.5000", "0.123", "0.045", "1.80", "", "138", "8"});
    const RowTexts unread = Row({"22", "08", "", "", "", "", "", "", "", "138", "8"});
    for (const bool withResult : {false, true}) {
        StationReport report;
        WriteReportHeader(program, ReportTarget::Html, report);
        WriteReportRow(program, ReportTarget::Html, report, unread);
        if (withResult) WriteReportRow(program, ReportTarget::Html, report, measured);
        EndHtmlReport(report);
        const auto& html = report.htmlLines;
        const std::size_t pre = Header(ReportTarget::Html).size() + 1 + (withResult ? 1 : 0);
        ASSERT_GT(html.size(), pre);
        EXPECT_EQ(html[pre - 1], withResult ? FormatReportRow(measured) : FormatReportRow(unread));
        EXPECT_EQ(html[pre], "</pre>");
        EXPECT_EQ(html[html.size() - 2], "</body>");
        EXPECT_EQ(html.back(), "</html>");
        if (withResult) {
            EXPECT_TRUE(html[pre + 1].starts_with("<svg ")) << html[pre + 1];
            EXPECT_EQ(html[html.size() - 3], "</svg>");
        } else {
            EXPECT_EQ(html.size(), pre + 3) << "no plot without results";
        }
    }
}

TEST_F(StationReportTest, TextFileCollectsHeaderAndRowsInOrder) {
    StationReport report;
    WriteReportHeader(program, ReportTarget::TextFile, report);
    WriteReportRow(program, ReportTarget::TextFile, report, Row({"21", "07"}));
    WriteReportHeader(program, ReportTarget::TextFile, report);  // a second cast's header
    WriteReportRow(program, ReportTarget::TextFile, report, Row({"22", "01"}));
    const auto header = Header(ReportTarget::TextFile);
    const RowTexts second = Row({"22", "01"});
    EXPECT_EQ(report.textLines, Concat(Concat(Concat(header, {FormatReportRow(Row({"21", "07"}))}), header),
                                       {FormatReportRow(second)}));
    EXPECT_TRUE(host.printed.empty());
}

TEST(HtmlReportPath, CutsTheFileNameBeforeItsFirstDot) {
    EXPECT_EQ(HtmlReportPath("Q:\\quarn\\2007\\0707\\chl\\chl005"), "Q:\\quarn\\2007\\0707\\chl\\chl005.htm");
    EXPECT_EQ(HtmlReportPath("X:\\chl\\chl005.old.txt"), "X:\\chl\\chl005.htm");
    // A dot in a folder name stays: the report belongs beside the station file.
    EXPECT_EQ(HtmlReportPath("Q:\\cruise.2007\\chl\\chl005"), "Q:\\cruise.2007\\chl\\chl005.htm");
    EXPECT_EQ(HtmlReportPath("/mnt/share.1/chl/chl005"), "/mnt/share.1/chl/chl005.htm");
}

TEST(PrintFilePath, ReplacesTheReportsSuffix) {
    EXPECT_EQ(PrintFilePath("X:\\chl\\chl005.prn"), "X:\\chl\\chl005.pdf");
    EXPECT_EQ(PrintFilePath("X:\\chl.2007\\chl005"), "X:\\chl.2007\\chl005.pdf");
}

}  // namespace
}  // namespace tavo
