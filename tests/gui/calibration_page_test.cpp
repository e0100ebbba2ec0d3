// The calibration page as a browser shows it: its SVG is well-formed XML with a point for every
// standard read (the excluded one hollow), a residual for every point of the fit and the fitted
// line, and real headless Chromium draws it. The rendered page is kept in the test's output.

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <iostream>

#include "../calibration/calibration_fixture.h"
#include "calibration/CalibrationReport.h"
#include "common/TextFiles.h"
#include "support/ReportStation.h"

namespace tavo::testing {
namespace {

std::vector<std::string> FixturePage() {
    const CalibrationRun run = test::FixtureRun();
    const CalibrationSheet sheet = test::FixtureSheet();
    const CalibrationOutcome outcome = ComputeCalibration(sheet, run, {});
    CalibrationRun withStandards = run;
    withStandards.standards = {{"Low Standard", 1.2345, std::nullopt}, {"Copro 3-1", 1.53, 1.52}};
    return CalibrationReportHtml({"0707SL", "0707SL_990.cal", "not accepted: tavo.cfg is unchanged"}, sheet,
                                 withStandards, *outcome.result);
}

bool IsNear(QRgb p, const QColor& c) {
    return std::abs(qRed(p) - c.red()) < 40 && std::abs(qGreen(p) - c.green()) < 40 &&
           std::abs(qBlue(p) - c.blue()) < 40;
}

TEST(CalibrationPage, ItsPictureIsWellFormedWithEveryPointAndTheFit) {
    QString svg;
    for (const std::string& line : FixturePage())
        if (line.starts_with("<svg") || !svg.isEmpty()) {
            svg += QString::fromStdString(line) + "\n";
            if (line.ends_with("</svg>")) break;
        }
    int filled = 0, hollow = 0, residuals = 0, fits = 0;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (a.value("class") == QLatin1String("point")) (a.value("fill") == QLatin1String("white") ? hollow : filled)++;
        residuals += a.value("class") == QLatin1String("residual");
        fits += a.value("class") == QLatin1String("fit");
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(5, filled);
    EXPECT_EQ(1, hollow);  // the quenched top standard
    EXPECT_EQ(5, residuals);
    EXPECT_EQ(1, fits);
}

TEST(CalibrationPage, RendersInHeadlessChromium) {
    QTemporaryDir dir;
    const QString page = dir.filePath("chl990cal.htm");
    ASSERT_TRUE(TextFiles().WriteLines(page.toStdString(), FixturePage()));
    const QString picture = PictureFolder() + "/calibration_page.png";
    ASSERT_TRUE(ScreenshotInChromium(page, picture, "900,1400"));
    const QImage shot(picture);
    ASSERT_FALSE(shot.isNull()) << "no screenshot at " << picture.toStdString();
    int red = 0, blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            red += IsNear(shot.pixel(x, y), QColor(0xc0, 0x39, 0x2b));
            blue += IsNear(shot.pixel(x, y), QColor(0x1f, 0x5f, 0xbf));
        }
    EXPECT_GT(red, 100) << "the points and residuals";
    EXPECT_GT(blue, 100) << "the fitted line";
    std::cout << "rendered page: " << picture.toStdString() << "\n";
}

}  // namespace
}  // namespace tavo::testing
