// The cruise section as a browser shows it: its SVGs are well-formed XML with a dot for every
// bottle that has a result, a ring for every flagged one, the colour field as a picture gridded from
// the bottles, the casts labelled by processing number; the texts of the database stay text, and
// real headless Chromium draws the page of 100 casts at two window sizes with no label over
// another. The rendered pages are kept in the test's output.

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
    QMap<QString, int> bottles;  // by the SVG's id
    QMap<QString, int> flagged;
    QMap<QString, QStringList> castLabels;
    QMap<QString, QList<double>> bottleX;
    QMap<QString, QList<double>> bottleY;
    QMap<QString, QList<std::pair<double, double>>> endTicks;  // right-aligned tick labels: y, value
    QMap<QString, QImage> fields;
    QMap<QString, QRectF> fieldBox;
    int panels = 0;
    int chlaLines = 0;
    int profileFlags = 0;
    int colourBars = 0;
    QStringList profileLabels;
    QStringList hrefs;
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
        QString id;
        bool inProfile = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("g")) continue;
            if (token != QXmlStreamReader::StartElement) continue;
            const auto a = xml.attributes();
            const QStringList classes = a.value("class").toString().split(' ');
            const QString name = xml.name().toString();
            if (name == "svg") id = a.value("id").toString();
            if (a.hasAttribute("href")) content.hrefs << a.value("href").toString().left(30);
            content.colourBars += classes.contains("colour-bar");
            if (name == "g" && classes.contains("profile")) {
                ++content.panels;
                inProfile = true;
            }
            if (classes.contains("profile-label")) content.profileLabels << xml.readElementText();
            content.chlaLines += name == "polyline" && classes.contains("chla");
            if (name == "text" && classes.contains("tick") && a.value("text-anchor") == QStringLiteral("end")) {
                const double y = a.value("y").toDouble();
                bool number = false;
                const double value = xml.readElementText().toDouble(&number);
                if (number) content.endTicks[id] << std::pair{y, value};
            }
            if (classes.contains("cast-label")) {
                xml.readNext();
                content.castLabels[id] << xml.text().toString();
            }
            if (name == "path" && classes.contains("bottles")) {
                const QString d = a.value("d").toString();
                const int count = static_cast<int>(d.count('M'));
                content.bottles[id] += count;
                const double x =
                    a.value("transform").toString().section('(', 1).section(' ', 0, 0).toDouble();
                for (int i = 0; i < count; ++i) content.bottleX[id] << x;
                for (const QString& move : d.split('M', Qt::SkipEmptyParts))
                    content.bottleY[id] << move.section(' ', 1, 1).section('h', 0, 0).toDouble();
            }
            if (name == "circle" && classes.contains("flagged")) {
                if (inProfile)
                    ++content.profileFlags;
                else
                    ++content.flagged[id];
            }
            if (name == "image" && classes.contains("field")) {
                const QString href = a.value("href").toString();
                const QByteArray png = QByteArray::fromBase64(href.section(',', 1).toLatin1());
                content.fields[id] = QImage::fromData(png, "PNG");
                content.fieldBox[id] = QRectF(a.value("x").toDouble(), a.value("y").toDouble(),
                                              a.value("width").toDouble(), a.value("height").toDouble());
            }
        }
        if (xml.hasError() && content.error.isEmpty())
            content.error = xml.errorString() + " at line " + QString::number(xml.lineNumber());
        svg.clear();
    }
    return content;
}

std::string Joined(const std::vector<std::string>& page) {
    std::string all;
    for (const std::string& line : page) all += line + "\n";
    return all;
}

TEST(CruiseSectionPage, DrawsEveryBottleWithAResultItsFlagsTheFieldAndTheLabels) {
    const SvgContent svg = ParseSvgs(CruiseSectionHtml(TwoStations(), "0707SL"));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    EXPECT_EQ(svg.bottles["section"], 5);  // seven samples; one has no result, one no depth
    EXPECT_EQ(svg.flagged["section"], 1);
    EXPECT_EQ(svg.castLabels["section"], (QStringList{"007", "008"}));
    EXPECT_EQ(svg.colourBars, 2);
    EXPECT_EQ(svg.panels, 2);
    EXPECT_EQ(svg.chlaLines, 2);
    EXPECT_EQ(svg.profileFlags, 1);
    EXPECT_EQ(svg.profileLabels, (QStringList{"007  93.3 30.0", "008  93.3 35.0"}));
    ASSERT_FALSE(svg.fields["section"].isNull());
    ASSERT_FALSE(svg.fields["upper"].isNull());
    // The upper layer reaches 50 m below the deepest maximum (50 m), within the deepest bottle (100 m).
    EXPECT_NE(Joined(CruiseSectionHtml(TwoStations(), "0707SL")).find("The upper layer, 0 to 100 m"),
              std::string::npos);
}

TEST(CruiseSectionPage, TextsFromTheDatabaseStayTextAndNothingComesFromOutside) {
    std::vector<CruiseSample> samples = TwoStations();
    for (CruiseSample& s : samples)
        if (s.procNumber == "008") s.station = "<script>alert(1)</script> & \"35\"";
    samples[0].qc = "<*>";
    const std::vector<std::string> page = CruiseSectionHtml(samples, "07<07>SL");
    const SvgContent svg = ParseSvgs(page);
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    EXPECT_EQ(svg.profileLabels[1].toStdString(), "008  93.3 <script>alert\u2026");
    for (const std::string& line : page) {
        EXPECT_EQ(line.find("<script"), std::string::npos) << line;
        EXPECT_EQ(line.find("<07>"), std::string::npos) << line;
    }
    for (const QString& href : svg.hrefs)
        EXPECT_TRUE(href.startsWith("data:image/png;base64,") || href == "#profile-grid")
            << href.toStdString();
    EXPECT_EQ(svg.flagged["section"], 2);
}

// A pixel's chlorophyll on the page's colour scale, by the nearest of the colour map's stops.
QColor FieldColour(const SvgContent& svg, const QString& id, double x, double y) {
    const QImage& field = svg.fields[id];
    const QRectF box = svg.fieldBox[id];
    const int column =
        std::clamp(static_cast<int>((x - box.x()) / box.width() * field.width()), 0, field.width() - 1);
    const int row =
        std::clamp(static_cast<int>((y - box.y()) / box.height() * field.height()), 0, field.height() - 1);
    return QColor::fromRgba(field.pixel(column, row));
}

TEST(CruiseSectionPage, TheFieldIsGriddedBetweenTheCastsAndEndsAtTheDeepestBottle) {
    // Two casts 20 km apart, bottles at 0 to 100 m and 0 to 50 m: low chlorophyll at the first,
    // high at the second.
    std::vector<CruiseSample> samples;
    for (const double depth : {0.0, 50.0, 100.0})
        samples.push_back(Sample("001", "90.0", "30.0", 34.0, -121.0, "", depth, 0.1, 0.05));
    for (const double depth : {0.0, 50.0})
        samples.push_back(Sample("002", "90.0", "31.0", 34.18, -121.0, "", depth, 1.0, 0.5));
    const SvgContent svg = ParseSvgs(CruiseSectionHtml(samples, "0707SL"));
    ASSERT_FALSE(svg.fields["section"].isNull());
    const QList<double>& x = svg.bottleX["section"];
    ASSERT_EQ(x.size(), 5);
    const QRectF box = svg.fieldBox["section"];
    const double y25 = box.y() + box.height() * 25 / 100;  // the depth axis runs 0 to 100 m
    const QColor first = FieldColour(svg, "section", x[0] + 2, y25);
    const QColor middle = FieldColour(svg, "section", (x[0] + x[3]) / 2, y25);
    const QColor second = FieldColour(svg, "section", x[3] - 2, y25);
    for (const QColor& c : {first, middle, second}) EXPECT_EQ(c.alpha(), 255);
    // Viridis brightens with the value: the middle lies between the casts.
    EXPECT_LT(first.lightness(), middle.lightness());
    EXPECT_LT(middle.lightness(), second.lightness());
    // At 75 m only the first cast has bottles: painted near it, not past half-way, nothing at the second.
    const double y75 = box.y() + box.height() * 75 / 100;
    EXPECT_EQ(FieldColour(svg, "section", x[0] + 2, y75).alpha(), 255);
    EXPECT_EQ(FieldColour(svg, "section", x[0] + (x[3] - x[0]) * 0.75, y75).alpha(), 0);
    EXPECT_EQ(FieldColour(svg, "section", x[3] - 2, y75).alpha(), 0);
}

TEST(CruiseSectionPage, DepthGrowsDownwards) {
    std::vector<CruiseSample> samples;
    for (const double depth : {5.0, 40.0, 90.0})
        samples.push_back(Sample("001", "90.0", "30.0", 34.0, -121.0, "", depth, 0.1, 0.05));
    const SvgContent svg = ParseSvgs(CruiseSectionHtml(samples, "0707SL"));
    const QList<double>& y = svg.bottleY["section"];
    ASSERT_EQ(y.size(), 3);
    EXPECT_LT(y[0], y[1]) << "5 m stands below 40 m";
    EXPECT_LT(y[1], y[2]) << "40 m stands below 90 m";
    auto ticks = svg.endTicks["section"];
    ASSERT_GE(ticks.size(), 2);
    std::sort(ticks.begin(), ticks.end());
    EXPECT_EQ(ticks.front().second, 0) << "the top of the depth axis";
    for (qsizetype i = 1; i < ticks.size(); ++i)
        EXPECT_LT(ticks[i - 1].second, ticks[i].second) << "at y " << ticks[i].first;
}

TEST(CruiseSectionPage, LeavesOutAndCountsCastsWithoutPositionAndLabRuns) {
    std::vector<CruiseSample> samples = ManyCasts(5, 4);
    for (CruiseSample& s : samples)
        if (s.procNumber == "002") s.latitude.reset();
    CruiseSample lab = Sample("990", "LAB", "", std::nullopt, std::nullopt, "", 0, 1.0, 0.2);
    lab.labRun = true;
    samples.push_back(lab);
    const std::vector<std::string> page = CruiseSectionHtml(samples, "0707SL");
    const SvgContent svg = ParseSvgs(page);
    EXPECT_EQ(svg.castLabels["section"], (QStringList{"001", "003", "004", "005"}));
    EXPECT_EQ(svg.bottles["section"], 16);
    EXPECT_EQ(svg.panels, 5);  // every cast's profile, the one without a position too
    const std::string all = Joined(page);
    EXPECT_NE(all.find("1 cast without a position is left out of the section"), std::string::npos);
    EXPECT_NE(all.find("1 lab or calibration run is left out"), std::string::npos);
    EXPECT_NE(all.find("Distance along the track (km)"), std::string::npos);

    // With fewer than two positions the casts stand in processing order, none left out.
    for (CruiseSample& s : samples) s.latitude.reset();
    const SvgContent ordered = ParseSvgs(CruiseSectionHtml(samples, "0707SL"));
    EXPECT_EQ(ordered.castLabels["section"].size(), 5);
    const QList<double>& x = ordered.bottleX["section"];
    ASSERT_EQ(x.size(), 20);
    EXPECT_EQ(x[0], x[3]);  // a cast's bottles stand on one line
    EXPECT_LT(x[3], x[4]);  // the next cast to the right
    EXPECT_NE(Joined(CruiseSectionHtml(samples, "0707SL")).find("Casts in processing order"),
              std::string::npos);

    const SvgContent none = ParseSvgs(CruiseSectionHtml({}, "0707SL"));
    EXPECT_TRUE(none.error.isEmpty());
    EXPECT_EQ(none.bottles["section"], 0);
}

TEST(CruiseSectionPage, SecondCastsAreNamedByTheirCastAndLabelsAreThinnedAtCruiseScale) {
    std::vector<CruiseSample> samples = ManyCasts(3, 3);
    for (CruiseSample& s : samples)
        if (s.procNumber == "003") s.cast = 2;
    EXPECT_EQ(ParseSvgs(CruiseSectionHtml(samples, "0707SL")).castLabels["section"],
              (QStringList{"001", "002", "003/2"}));
    const SvgContent many = ParseSvgs(CruiseSectionHtml(ManyCasts(300, 4), "0707SL"));
    const int labels = static_cast<int>(many.castLabels["section"].size());
    EXPECT_GT(labels, 30);
    EXPECT_LT(labels, 300);
    EXPECT_EQ(many.castLabels["section"].first(), "001");
}

TEST(CruiseSectionPage, StaysUnderTwoMegabytesAt800Casts) {
    std::size_t bytes = 0;
    for (const std::string& line : CruiseSectionHtml(ManyCasts(800), "0707SL")) bytes += line.size() + 2;
    EXPECT_LT(bytes, 2u * 1024 * 1024);
}

// Added to a copy of the page only: the boxes Chromium gives every text of each SVG, and every two
// that overlap.
constexpr const char* kOverlapProbe = R"(<script>
addEventListener('load', () => {
  const found = [];
  let texts = 0;
  for (const svg of document.querySelectorAll('svg')) {
    const boxes = [];
    for (const t of svg.querySelectorAll('text')) {
      const r = t.getBoundingClientRect();
      if (r.width > 0 && r.height > 0) boxes.push([r, t.firstChild ? t.firstChild.nodeValue : '']);
    }
    texts += boxes.length;
    for (let i = 0; i < boxes.length; ++i)
      for (let j = i + 1; j < boxes.length; ++j) {
        const a = boxes[i][0], b = boxes[j][0];
        if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5)
          found.push(svg.id + ': "' + boxes[i][1] + '" and "' + boxes[j][1] + '"');
      }
  }
  const pre = document.createElement('pre');
  pre.id = 'overlaps';
  pre.textContent = 'texts ' + texts + ' overlaps ' + found.length + '\n' + found.slice(0, 20).join('\n');
  document.body.appendChild(pre);
});
</script>)";

QStringList ChromiumArguments(const QString& profile, const QString& windowSize) {
    QStringList arguments = {"--headless",
                             "--disable-gpu",
                             "--disable-quic",
                             "--no-first-run",
                             "--disable-background-networking",
                             "--disable-component-update",
                             "--disable-sync",
                             "--hide-scrollbars",
                             "--user-data-dir=" + profile,
                             "--window-size=" + windowSize};
    if (geteuid() == 0) arguments.prepend("--no-sandbox");  // the sandbox refuses to run as root
    return arguments;
}

TEST(CruiseSectionPage, RendersAHundredCastsInChromiumWithNoLabelOverAnother) {
    QTemporaryDir dir;
    std::vector<CruiseSample> samples = ManyCasts(100);
    samples[30].qc = "*";
    const std::vector<std::string> page = CruiseSectionHtml(samples, "0707SL", 2);
    const QString pagePath = dir.filePath("0707SLsection.htm");
    ASSERT_TRUE(TextFiles().WriteLines(pagePath.toStdString(), page));
    std::vector<std::string> probed = page;
    probed.insert(probed.end() - 2, kOverlapProbe);
    const QString probedPath = dir.filePath("probed.htm");
    ASSERT_TRUE(TextFiles().WriteLines(probedPath.toStdString(), probed));
    for (const QString size : {"1600,1000", "1000,700"}) {
        const QString picture =
            PictureFolder() + "/cruise_section_100_casts_" + QString(size).replace(',', 'x') + ".png";
        ASSERT_TRUE(ScreenshotInChromium(pagePath, picture, size));
        const QImage shot(picture);
        ASSERT_FALSE(shot.isNull()) << "no screenshot at " << picture.toStdString();
        EXPECT_EQ(shot.size(), QSize(size.section(',', 0, 0).toInt(), size.section(',', 1, 1).toInt()));
        int dark = 0, yellow = 0, flagRed = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c(shot.pixel(x, y));
                dark += c.red() < 0x50 && c.green() < 0x20 && c.blue() > 0x40 &&
                        c.blue() < 0x70;                                          // the field's low end
                yellow += c.red() > 0xe0 && c.green() > 0xd0 && c.blue() < 0x50;  // its high end
                flagRed += c.red() > 0xc0 && c.green() < 0x40 && c.blue() < 0x40;
            }
        EXPECT_GT(dark, 2000) << size.toStdString();
        EXPECT_GT(yellow, 500) << size.toStdString();
        EXPECT_GT(flagRed, 50) << "the flagged samples show at 100 casts, " << size.toStdString();
        std::cout << "rendered page: " << picture.toStdString() << "\n";

        QTemporaryDir profile;
        QStringList arguments = ChromiumArguments(profile.path(), size);
        arguments << "--dump-dom" << QUrl::fromLocalFile(probedPath).toString();
        QByteArray dom;
        ASSERT_TRUE(RunTool("chromium", arguments, &dom, 120000));
        const QRegularExpressionMatch result =
            QRegularExpression("texts (\\d+) overlaps (\\d+)\\n([^<]*)").match(QString::fromUtf8(dom));
        ASSERT_TRUE(result.hasMatch()) << "the probe did not run";
        EXPECT_GT(result.captured(1).toInt(), 300) << "the texts were measured";
        EXPECT_EQ(result.captured(2).toInt(), 0) << result.captured(3).toStdString();
    }
}

}  // namespace
}  // namespace tavo::testing
