// The printed station log on a machine without a printer: the pages go to a PDF file beside the
// report, the analyst is told once, and the PDF holds the report's lines in a fixed-pitch font, a
// page break where a page is full. The first page is kept as a picture in the test's output.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "gui/GuiHost.h"
#include "output/StationReport.h"
#include "support/ModalAnswerer.h"
#include "support/ReportStation.h"

namespace tavo::testing {
namespace {

class PrintedReport : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TAVO_PRINT_PDF", "1");  // the same on a machine that has a printer
        ASSERT_TRUE(QDir().mkpath(m_home.filePath("drives/x/chl")));
        FillReportStation(m_program);
    }
    void TearDown() override {
        qunsetenv("TAVO_PRINT_PDF");
        for (QMessageBox* notice : Notices()) notice->close();
    }

    // Prints the report of rows 1..rows as a save with the printer online does, and ends the job.
    void PrintStation(int rows) {
        StationReport report;
        WriteReportHeader(m_program, ReportTarget::Printer, report);
        for (int n = 1; n <= rows; ++n) {
            FillSampleRow(m_program.station.table, n, 2);
            WriteReportRow(m_program, ReportTarget::Printer, report,
                           TrimmedRowTexts(m_program.station.table, n));
        }
        m_host.EndDocument();
    }
    QString DataFile(const QString& name) const { return m_home.filePath("drives/x/chl/" + name); }
    // The text of each page as the PDF holds it, blanks run together.
    QStringList Pages(const QString& pdf) {
        QByteArray text;
        if (!RunTool("pdftotext", {"-layout", pdf, "-"}, &text)) return {};
        QStringList pages = QString::fromUtf8(text).split('\f');
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.pop_back();
        for (QString& page : pages) page = page.replace(QRegularExpression("[ \\t]+"), " ");
        return pages;
    }
    static QString Words(const std::string& line) { return QString::fromStdString(line).simplified(); }
    // The printer notices on the screen.
    static std::vector<QMessageBox*> Notices() {
        std::vector<QMessageBox*> notices;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget);
                box && box->isVisible() && box->windowTitle() == "Printer")
                notices.push_back(box);
        return notices;
    }

    QTemporaryDir m_home;
    PathMapper m_mapper{m_home.path().toStdString(), m_home.filePath("drives").toStdString()};
    ModalAnswerer m_boxes;
    GuiHost m_host{m_mapper, "/dev/null/no-port"};  // a device that cannot be: no port is read here
    Program m_program{m_host, TextFiles(m_mapper)};
};

TEST_F(PrintedReport, GoesToAPdfBesideTheReportInPagesOfAFixedPitchFont) {
    PrintStation(60);  // more lines than a page holds
    const QString pdf = DataFile("chl005.pdf");
    ASSERT_TRUE(QFile::exists(pdf));

    QByteArray info;
    ASSERT_TRUE(RunTool("pdfinfo", {pdf}, &info));
    EXPECT_TRUE(QString::fromUtf8(info).contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
    QByteArray fonts;
    ASSERT_TRUE(RunTool("pdffonts", {pdf}, &fonts));
    EXPECT_TRUE(QString::fromUtf8(fonts).contains(
        QRegularExpression("Mono|Courier", QRegularExpression::CaseInsensitiveOption)))
        << fonts.toStdString();

    const QStringList pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 2);
    const QString all = pages.join('\n');
    for (const char* line :
         {"P e l a m a r F l u o r o m e t e r D a t a L o g", "Expedition: Pelamar 0707SL Cast 005",
          "Ship: Sea Lark Station: 93.3 70.0", "Read by: TQA begin/end: 0.0412/",
          "TUBE NISK DEPTH FILV EXTV Rb Ra CHLA PHAEO AR QC"})
        EXPECT_TRUE(all.contains(line)) << line;
    for (int n = 1; n <= 60; ++n) {
        const QString row = Words(FormatReportRow(TrimmedRowTexts(m_program.station.table, n)));
        EXPECT_EQ(all.count(row), 1) << row.toStdString();
    }
    // The first page is full before the second starts: the last rows are on page 2 only.
    const QString last = Words(FormatReportRow(TrimmedRowTexts(m_program.station.table, 60)));
    EXPECT_TRUE(pages[1].contains(last));
    EXPECT_TRUE(pages[0].contains("Expedition"));
    EXPECT_FALSE(pages[1].contains("Expedition"));

    const QString prefix = PictureFolder() + "/printed_report";
    ASSERT_TRUE(RunTool("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, prefix}));
    const QImage picture(prefix + ".png");
    ASSERT_FALSE(picture.isNull());
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 1000) << "the page shows its text";
    std::cout << "printed page: " << prefix.toStdString() << ".png\n";
}

TEST_F(PrintedReport, TellsOnceWithoutStoppingTheSaveAndKeepsAnEarlierPrintout) {
    PrintStation(3);
    PrintStation(3);
    EXPECT_TRUE(QFile::exists(DataFile("chl005.pdf")));
    EXPECT_TRUE(QFile::exists(DataFile("chl005-2.pdf")));
    EXPECT_TRUE(m_boxes.Seen().empty()) << "no question stops the save: " << m_boxes.Transcript();
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0]->text().contains(DataFile("chl005.pdf"))) << notices[0]->text().toStdString();
    notices[0]->close();
}

// Print/Save ends the program right after the printout: the notice waits for its OK first.
TEST_F(PrintedReport, TheNoticeIsReadBeforeTheProgramEnds) {
    PrintStation(1);
    ASSERT_EQ(Notices().size(), 1u);
    m_boxes.Answer(QMessageBox::Ok);
    m_host.Quit(0);
    ASSERT_EQ(m_boxes.Seen().size(), 1u) << "the notice did not hold the end";
    EXPECT_EQ(m_boxes.Seen()[0].title, "Printer");
    EXPECT_TRUE(m_boxes.Seen()[0].text.contains(DataFile("chl005.pdf"))) << m_boxes.Transcript();
    EXPECT_TRUE(Notices().empty());
}

TEST_F(PrintedReport, FolderThatCannotTakeTheFileLosesOnlyThePrintout) {
    m_program.station.ReportPath = "X:\\missing\\chl005.prn";
    PrintStation(3);
    EXPECT_FALSE(QFile::exists(m_home.filePath("drives/x/missing/chl005.pdf")));
    EXPECT_TRUE(Notices().empty());
    m_program.station.ReportPath = "X:\\chl\\chl005.prn";
    PrintStation(3);  // the next job prints again
    EXPECT_TRUE(QFile::exists(DataFile("chl005.pdf")));
}

}  // namespace
}  // namespace tavo::testing
