// A cruise of thirteen stations saved one by one into the cruise database, with a copro that
// drifts, a blank that rises, replicates that agree and a pair that does not, a station whose acid
// went weak and a laboratory run: the quality views and the quality page name exactly those
// findings, the page is well-formed XML, and headless Chromium draws it at two window sizes.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <set>
#include <tuple>

#include "archive/QualityPage.h"
#include "common/TextFiles.h"
#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/QualityRows.h"
#include "support/ReportStation.h"

namespace tavo::testing {
namespace {

constexpr int kStations = 13;

CruiseStation StationNumber(int n) {
    const double wobble[] = {0, 0.02, -0.02, 0.01, -0.01};  // the reference period's spread
    const double w = wobble[n % 5];
    CruiseStation s;
    s.cruise = "0707SL";
    s.procNumber = (n < 10 ? "00" : "0") + std::to_string(n);
    s.lineStation = n == 3 ? "LAB test" : "93.3 " + std::to_string(20 + n) + ".0";
    s.readTime = "2007-07-" + std::to_string(10 + n) + "T10:00:00";
    // The blank rises from station 10; the copro 3-1 drifts from station 9.
    const double blanks[] = {0, 0.0120, 0.0122, 0.0300, 0.0118, 0.0121, 0.0119, 0.0120, 0.0121,
                             0.0122, 0.0135, 0.0150, 0.0170, 0.0190};
    s.beginBlank = blanks[n];
    s.endBlank = blanks[n] + 0.0001;
    const double copro[] = {0, 10.00, 10.02, 14.0, 9.98, 10.01, 9.99, 10.00, 10.01,
                            10.04, 10.20, 10.60, 11.20, 11.50};
    s.lowCoproId = "3-1";
    s.lowCoproBegin = copro[n];
    s.highCoproId = "3-2";
    s.highCoproBegin = 20 + w;
    s.lowStandardBegin = 5 + w / 2;
    s.highStandardBegin = 50 + w;
    s.calibrationF = 0.5;
    s.calibrationTau = 2.1;
    for (int row = 1; row <= 6; ++row) {
        CruiseSampleRow r;
        r.row = row;
        r.vial = std::to_string(row);
        r.bottle = std::to_string(row);
        r.depthM = row * 10.0;
        r.chlaUgL = 0.2 * row;
        r.phaeoUgL = 0.1 * row;
        r.rb = 2.0 * row;
        r.ra = 1.0 * row;
        r.acidRatio = n == 11 ? 1.1 : 1.9;  // station 11: the acid went weak
        s.samples.push_back(r);
    }
    if (n == 4) {  // replicates that agree (the published pair)
        s.samples[0].chlaUgL = 0.412;
        s.samples[1].depthM = 10;
        s.samples[1].chlaUgL = 0.455;
    }
    if (n == 8) {  // a pair that does not
        s.samples[0].chlaUgL = 1.0;
        s.samples[1].depthM = 10;
        s.samples[1].chlaUgL = 1.4;
    }
    return s;
}

using Finding = std::tuple<std::string, std::string, std::string>;

std::set<Finding> Query(const std::filesystem::path& file, const char* sql) {
    std::set<Finding> found;
    auto db = OpenCruiseDatabase(file);
    sql::Statement rows(*db, sql);
    while (rows.Step()) found.insert({rows.Text(0), rows.Text(1), rows.Text(2)});
    return found;
}

class QualityCruise : public ::testing::Test {
protected:
    void SaveStations(int last) {
        auto db = OpenCruiseDatabase(database);
        for (int n = 1; n <= last; ++n) WriteCruiseStations(*db, {StationNumber(n)});
    }
    QTemporaryDir dir;
    std::filesystem::path database = dir.filePath("0707SL.sqlite").toStdString();
};

TEST_F(QualityCruise, ViewsNameExactlyTheFindings) {
    SaveStations(4);
    // Four stations, one a laboratory run: no reference yet, so no state.
    EXPECT_EQ(Query(database, "SELECT proc_number, standard, COALESCE(state, 'NULL') FROM standards "
                              "WHERE standard = '3-1'"),
              (std::set<Finding>{{"001", "3-1", "NULL"}, {"002", "3-1", "NULL"}, {"004", "3-1", "NULL"}}));
    SaveStations(kStations);
    EXPECT_EQ(Query(database, "SELECT proc_number, standard, state FROM standards WHERE state <> 'ok'"),
              (std::set<Finding>{{"009", "3-1", "warning"},
                                 {"010", "3-1", "action"},
                                 {"011", "3-1", "action"},
                                 {"012", "3-1", "action"},
                                 {"013", "3-1", "action"},
                                 {"010", "blank", "action"},
                                 {"011", "blank", "action"},
                                 {"012", "blank", "action"},
                                 {"013", "blank", "action"}}));
    EXPECT_EQ(Query(database, "SELECT standard, COUNT(*), MIN(state) FROM standards GROUP BY standard"),
              (std::set<Finding>{{"3-1", "12", "action"},
                                 {"3-2", "12", "ok"},
                                 {"blank", "12", "action"},
                                 {"high", "12", "ok"},
                                 {"low", "12", "ok"}}))
        << "the laboratory run 003 is in no chart";
    EXPECT_EQ(Query(database, "SELECT proc_number, depth_m, verdict FROM replicates"),
              (std::set<Finding>{{"004", "10.0", "ok"}, {"008", "10.0", "disagree"}}));
    EXPECT_EQ(Query(database, "SELECT proc_number, \"check\", '' FROM session_checks"),
              (std::set<Finding>{{"011", "acid", ""}}));
    EXPECT_EQ(Query(database, "SELECT proc_number, ROUND(deviation_pct, 1), ROUND(reference, 2) FROM standards "
                              "WHERE proc_number = '012' AND standard = '3-1'"),
              (std::set<Finding>{{"012", "12.0", "10.0"}}));
    const QualityRows rows = ReadQualityRows(database);
    // The summary quotes the worse of the begin and end reading (the end blank is 0.0001 higher).
    EXPECT_EQ(QualitySummary(FindingsOf(rows)),
              "5 stations need a look: 008 replicates at 10 m disagree, 010 copro 3-1 +2 % (action) and blank "
              "+13 % (action), 011 copro 3-1 +6 % (action) and blank +26 % (action) and acid check, 012 copro 3-1 "
              "+12 % (action) and blank +42 % (action), 013 copro 3-1 +15 % (action) and blank +59 % (action)");
    EXPECT_EQ(StationQualityNotice(rows, "011"),
              "Quality of station 011: copro 3-1 +6 % (action), blank +26 % (action), acid check");
    EXPECT_EQ(StationQualityNotice(rows, "007"), "");
    EXPECT_EQ(rows.labOrCalLeftOut, 1);
}

struct PageContent {
    int charts = 0;
    int actionPoints = 0;
    std::string summary;
    std::set<std::string> anchors;
    std::set<std::string> links;
    QString error;
};

PageContent ParsePage(const std::vector<std::string>& page) {
    QString text;
    for (const std::string& line : page) text += QString::fromStdString(line) + "\n";
    PageContent content;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        const QStringList classes = a.value("class").toString().split(' ');
        if (xml.name() == QLatin1String("svg")) ++content.charts;
        if (xml.name() == QLatin1String("circle") && classes.contains("action")) ++content.actionPoints;
        if (a.hasAttribute("id")) content.anchors.insert(a.value("id").toString().toStdString());
        if (xml.name() == QLatin1String("a")) content.links.insert(a.value("href").toString().toStdString());
        if (a.value("id") == QLatin1String("summary")) content.summary = xml.readElementText().toStdString();
    }
    if (xml.hasError()) content.error = xml.errorString() + " at line " + QString::number(xml.lineNumber());
    return content;
}

TEST_F(QualityCruise, PageIsXmlWithTheChartsTheSummaryAndLinkedFindings) {
    SaveStations(kStations);
    const QualityRows rows = ReadQualityRows(database);
    const PageContent page = ParsePage(QualityPageHtml(rows, "0707SL"));
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    EXPECT_EQ(page.charts, 5);        // blank, low, high and the two copros
    EXPECT_EQ(page.actionPoints, 8);  // four copro and four blank readings
    EXPECT_EQ(page.summary, QualitySummary(FindingsOf(rows)));
    for (const std::string& link : page.links) {
        ASSERT_EQ(link.rfind("#", 0), 0u) << "nothing from outside: " << link;
        EXPECT_TRUE(page.anchors.count(link.substr(1))) << "a link to nowhere: " << link;
    }
    for (const char* station : {"008", "010", "011", "012", "013"})
        EXPECT_TRUE(page.anchors.count(std::string("station-") + station)) << station;
    EXPECT_FALSE(page.anchors.count("station-009")) << "a warning needs no look";

    const QString file = dir.filePath("0707SLqc.htm");
    ASSERT_TRUE(TextFiles().WriteLines(file.toStdString(), QualityPageHtml(rows, "0707SL")));
    for (const auto& [size, name] : {std::pair{"1600,1000", "quality_page_1600.png"}, std::pair{"1000,700", "quality_page_1000.png"}}) {
        const QString picture = PictureFolder() + "/" + name;
        ASSERT_TRUE(ScreenshotInChromium(file, picture, size));
        const QImage shot(picture);
        ASSERT_FALSE(shot.isNull()) << picture.toStdString();
        int red = 0;  // the summary's frame and the action points
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c(shot.pixel(x, y));
                red += c.red() > 170 && c.green() < 80 && c.blue() < 70;
            }
        EXPECT_GT(red, 100) << name;
        std::cout << "rendered page: " << picture.toStdString() << "\n";
    }
}

TEST_F(QualityCruise, PageWithoutDataSaysSoInWords) {
    SaveStations(2);
    const std::vector<std::string> lines = QualityPageHtml(ReadQualityRows(database), "0707SL");
    const PageContent page = ParsePage(lines);
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_NE(all.find("No reference yet for the copro 3-1: 2 station(s) read it"), std::string::npos);
    EXPECT_NE(all.find("there are no replicates to compare"), std::string::npos);
    EXPECT_NE(all.find("No station failed a session check."), std::string::npos);
    EXPECT_EQ(page.summary, "No station needs a look.");
    const PageContent empty = ParsePage(QualityPageHtml(QualityRows{}, "0707SL"));
    EXPECT_TRUE(empty.error.isEmpty());
    EXPECT_EQ(empty.charts, 0);
}

}  // namespace
}  // namespace tavo::testing
