// The cruise section as a browser shows it: its SVG is well-formed XML with a dot for every sample
// that has a result, its colour bar and its station labels, the texts of the database stay text,
// and real headless Chromium draws the page. The rendered page is kept in the test's output.

#include <unistd.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include "../archive/archive_fixture.h"
#include "archive/CruiseSection.h"
#include "common/TextFiles.h"
#include "support/ReportStation.h"

namespace tavo::testing {
namespace {

// What the SVG elements of the page hold.
struct SvgContent {
    int samples = 0;
    int flagged = 0;
    int chlaMarkers = 0;
    int phaeoMarkers = 0;
    int panels = 0;
    bool colourBar = false;
    int colourTicks = 0;
    QStringList stationLabels;
    QStringList sampleTitles;
    QStringList dotColours;
    QList<double> dotX;
    QList<double> dotY;
    QList<std::pair<double, QString>> sectionDepthLabels;  // the section's depth axis: y and text
    QString error;
};

// Every <svg> element of the page, parsed as XML on its own.
SvgContent ParseSvgs(const std::vector<std::string>& page) {
    SvgContent content;
    QString svg;
    bool inside = false;
    for (const std::string& line : page) {
        inside = inside || line.starts_with("<svg");
        if (inside) svg += QString::fromStdString(line) + "\n";
        if (!inside || line != "</svg>") continue;
        inside = false;
        QXmlStreamReader xml(svg);
        QString svgId;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("svg")) svgId = a.value("id").toString();
            const QStringList classes = a.value("class").toString().split(' ');
            const QString name = xml.name().toString();
            if (name == "g" && a.value("id") == QLatin1String("colour-bar")) content.colourBar = true;
            content.chlaMarkers += classes.contains("chla");
            content.phaeoMarkers += classes.contains("phaeo");
            content.panels += name == "g" && classes.contains("profile");
            content.colourTicks += classes.contains("colour-tick");
            if (classes.contains("station-label")) content.stationLabels << xml.readElementText();
            if (svgId == "section" && name == "text" && a.value("text-anchor") == QLatin1String("end"))
                content.sectionDepthLabels.push_back({a.value("y").toDouble(), xml.readElementText()});
            if (name == "circle" && classes.contains("sample")) {
                ++content.samples;
                content.flagged += classes.contains("flagged");
                content.dotColours << a.value("fill").toString();
                content.dotX << a.value("cx").toDouble();
                content.dotY << a.value("cy").toDouble();
                if (xml.readNextStartElement() && xml.name() == QLatin1String("title"))
                    content.sampleTitles << xml.readElementText();
            }
        }
        if (xml.hasError() && content.error.isEmpty())
            content.error = xml.errorString() + " at line " + QString::number(xml.lineNumber());
        svg.clear();
    }
    return content;
}

TEST(CruiseSectionPage, HasADotPerSampleWithAResultTheColourBarAndTheLabels) {
    const std::vector<CruiseSample> samples = TwoStations();
    const SvgContent svg = ParseSvgs(CruiseSectionHtml(samples, "0707SL"));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    EXPECT_EQ(svg.samples, 5);  // seven samples; one has no result, one no depth
    EXPECT_EQ(svg.flagged, 1);
    EXPECT_TRUE(svg.colourBar);
    EXPECT_GE(svg.colourTicks, 2);
    EXPECT_EQ(svg.stationLabels, (QStringList{"93.3 30.0", "93.3 35.0"}));
    EXPECT_EQ(svg.panels, 2);
    EXPECT_EQ(svg.chlaMarkers, 5);
    EXPECT_EQ(svg.phaeoMarkers, 5);
    // The lowest and the highest chlorophyll differ in colour; equal values share theirs.
    EXPECT_EQ(svg.dotColours.size(), 5);
    EXPECT_EQ(QSet<QString>(svg.dotColours.begin(), svg.dotColours.end()).size(), 5);
}

TEST(CruiseSectionPage, TextsFromTheDatabaseStayText) {
    std::vector<CruiseSample> samples = TwoStations();
    for (CruiseSample& s : samples)
        if (s.procNumber == "008") s.station = "<script>alert(1)</script> & \"35\"";
    samples[0].qc = "<*>";
    const std::vector<std::string> page = CruiseSectionHtml(samples, "07<07>SL");
    const SvgContent svg = ParseSvgs(page);
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    EXPECT_EQ(svg.stationLabels[1], "93.3 <script>alert(1)</script> & \"35\"");
    for (const std::string& line : page) {
        EXPECT_EQ(line.find("<script"), std::string::npos) << line;
        EXPECT_EQ(line.find("href"), std::string::npos) << "nothing from outside: " << line;
        EXPECT_EQ(line.find("<07>"), std::string::npos) << line;
    }
    EXPECT_EQ(svg.flagged, 2);
}

TEST(CruiseSectionPage, PlacesTheCastsByDistanceElseInProcessingOrder) {
    const auto has = [](const std::vector<std::string>& page, const std::string& part) {
        return std::any_of(page.begin(), page.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    std::vector<CruiseSample> samples = TwoStations();
    const std::vector<std::string> placed = CruiseSectionHtml(samples, "0707SL");
    EXPECT_TRUE(has(placed, "Distance along the track (km)"));
    for (std::size_t i = 0; i < 3; ++i) samples[i].latitude.reset();  // the first cast has no position
    const std::vector<std::string> ordered = CruiseSectionHtml(samples, "0707SL");
    EXPECT_TRUE(has(ordered, "Casts in processing order"));
    EXPECT_FALSE(has(ordered, "Distance along the track (km)"));
    for (const auto* page : {&placed, &ordered}) {
        const SvgContent svg = ParseSvgs(*page);
        ASSERT_EQ(svg.dotX.size(), 5);
        EXPECT_EQ(svg.dotX[0], svg.dotX[2]);  // a cast's samples stand on one line
        EXPECT_LT(svg.dotX[2], svg.dotX[3]);  // the next cast to the right
    }
    const SvgContent none = ParseSvgs(CruiseSectionHtml({}, "0707SL"));
    EXPECT_TRUE(none.error.isEmpty());
    EXPECT_EQ(none.samples, 0);
}

// Depth grows down the page: the axis starts at 0 at the top, and a cast's deeper sample stands lower.
TEST(CruiseSectionPage, DepthGrowsDownwards) {
    const SvgContent svg = ParseSvgs(CruiseSectionHtml(TwoStations(), "0707SL"));
    ASSERT_GE(svg.sectionDepthLabels.size(), 2);
    auto labels = svg.sectionDepthLabels;
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels.front().second, "0") << "the top of the axis";
    for (qsizetype i = 1; i < labels.size(); ++i)
        EXPECT_LT(labels[i - 1].second.toDouble(), labels[i].second.toDouble()) << "at y " << labels[i].first;
    ASSERT_EQ(svg.sampleTitles.size(), svg.dotY.size());
    const QRegularExpression metres(", ([0-9.]+) m:");
    int compared = 0;
    for (qsizetype i = 0; i < svg.dotY.size(); ++i)
        for (qsizetype j = 0; j < svg.dotY.size(); ++j) {
            const double di = metres.match(svg.sampleTitles[i]).captured(1).toDouble();
            const double dj = metres.match(svg.sampleTitles[j]).captured(1).toDouble();
            if (svg.dotX[i] != svg.dotX[j] || di >= dj) continue;
            EXPECT_LT(svg.dotY[i], svg.dotY[j]) << di << " m stands below " << dj << " m";
            ++compared;
        }
    EXPECT_GT(compared, 0) << "no cast with two depths";
}

TEST(CruiseSectionPage, TitlesGiveTheSamplesValues) {
    const SvgContent svg = ParseSvgs(CruiseSectionHtml(TwoStations(), "0707SL"));
    ASSERT_EQ(svg.sampleTitles.size(), 5);
    EXPECT_EQ(svg.sampleTitles[0].toStdString(),
              "93.3 30.0 (cast 007), bottle 5, 100 m: Chl a 0.262 \u00b5g/L, Phaeo 0.180 \u00b5g/L, acid "
              "ratio 1.70, "
              "2007-07-10T13:05 UTC");
    EXPECT_TRUE(svg.sampleTitles[3].contains(", QC *"));
}

bool Near(QRgb pixel, QColor colour) {
    const QColor c(pixel);
    return std::abs(c.red() - colour.red()) < 30 && std::abs(c.green() - colour.green()) < 30 &&
           std::abs(c.blue() - colour.blue()) < 30;
}

TEST(CruiseSectionPage, RendersInHeadlessChromium) {
    QTemporaryDir dir;
    const QString page = dir.filePath("0707SLsection.htm");
    ASSERT_TRUE(TextFiles().WriteLines(page.toStdString(), CruiseSectionHtml(TwoStations(), "0707SL")));
    const QString picture = PictureFolder() + "/cruise_section_page.png";
    ASSERT_TRUE(ScreenshotInChromium(page, picture, "1000,900"));

    const QImage shot(picture);
    ASSERT_FALSE(shot.isNull()) << "no screenshot at " << picture.toStdString();
    int darkBlue = 0;  // the low end of the colour bar
    int yellow = 0;    // its high end
    int green = 0;     // the chlorophyll profiles
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            darkBlue += Near(p, QColor(0x44, 0x01, 0x54));
            yellow += Near(p, QColor(0xfd, 0xe7, 0x25));
            green += Near(p, QColor(0x1b, 0x7a, 0x33));
        }
    EXPECT_GT(darkBlue, 30) << "the colour bar's low end";
    EXPECT_GT(yellow, 30) << "the colour bar's high end";
    EXPECT_GT(green, 30) << "the profiles' chlorophyll markers";
    std::cout << "rendered page: " << picture.toStdString() << "\n";
}

}  // namespace
}  // namespace tavo::testing
