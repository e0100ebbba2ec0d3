// The HTML report of a measured station as a browser shows it: its profile is well-formed SVG with a
// marker per sample and pigment, and real headless Chromium draws the page with its markers. The
// rendered page is kept as a picture in the test's output.

#include <unistd.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include "output/StationReport.h"
#include "support/PageHost.h"
#include "support/ReportStation.h"

namespace tavo::testing {
namespace {

// Colours of the markers as drawn: near enough to the chlorophyll green and the phaeopigment brown.
bool Near(QRgb pixel, QColor colour) {
    const QColor c(pixel);
    return std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
           std::abs(c.blue() - colour.blue()) < 40;
}

class StationProfilePage : public ::testing::Test {
protected:
    void SetUp() override {
        FillReportStation(m_program);
        m_program.station.FiltrationStamp = DateTime{2007, 7, 10, 15, 5, 33};
    }

    // The HTML report of rows 1..rows as the save writes it; returns the page's path.
    QString WriteReport(int rows) {
        StationReport report;
        WriteReportHeader(m_program, ReportTarget::Html, report);
        for (int n = 1; n <= rows; ++n) {
            FillSampleRow(m_program.station.table, n);
            WriteReportRow(m_program, ReportTarget::Html, report,
                           TrimmedRowTexts(m_program.station.table, n));
        }
        EndHtmlReport(report);
        m_html = report.htmlLines;
        const QString path = m_dir.filePath("chl005.htm");
        EXPECT_TRUE(TextFiles().WriteLines(path.toStdString(), m_html));
        return path;
    }
    // The lines of the SVG element.
    QString Svg() const {
        QString svg;
        bool inside = false;
        for (const std::string& line : m_html) {
            inside = inside || line.starts_with("<svg");
            if (inside) svg += QString::fromStdString(line) + "\n";
            if (line == "</svg>") break;
        }
        return svg;
    }

    QTemporaryDir m_dir;
    PageHost m_host;
    Program m_program{m_host, TextFiles()};
    std::vector<std::string> m_html;
};

TEST_F(StationProfilePage, SvgIsWellFormedWithAMarkerPerSampleAndPigment) {
    WriteReport(12);
    QXmlStreamReader xml(Svg());
    int chla = 0;
    int phaeo = 0;
    int flagged = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QStringList classes = xml.attributes().value("class").toString().split(' ');
        chla += classes.contains("chla");
        phaeo += classes.contains("phaeo");
        flagged += classes.contains("flagged");
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    EXPECT_EQ(chla, 12);
    EXPECT_EQ(phaeo, 12);
    EXPECT_EQ(flagged, 4);  // tubes 5 and 10, both pigments
}

TEST_F(StationProfilePage, RendersInHeadlessChromium) {
    const QString page = WriteReport(12);
    const QString picture = PictureFolder() + "/station_profile_page.png";
    ASSERT_TRUE(ScreenshotInChromium(page, picture, "900,1100"));

    const QImage shot(picture);
    ASSERT_FALSE(shot.isNull()) << "no screenshot at " << picture.toStdString();
    int green = 0;
    int brown = 0;
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            green += Near(p, QColor(0x1b, 0x7a, 0x33));
            brown += Near(p, QColor(0x8a, 0x5a, 0x20));
            dark += qGray(p) < 100;
        }
    EXPECT_GT(dark, 2000) << "the report's text";
    EXPECT_GT(green, 200) << "the chlorophyll markers";
    EXPECT_GT(brown, 200) << "the phaeopigment markers";
    std::cout << "rendered page: " << picture.toStdString() << "\n";
}

}  // namespace
}  // namespace tavo::testing
