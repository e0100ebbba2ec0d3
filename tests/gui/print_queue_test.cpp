// The printed station log on a real print queue: a cupsd of the test's own (its own folder and
// socket, run as the test's user) with a PDF printer writing to a file. The job carries the
// station's name and the analyst is told which printer took it; a queue that refuses jobs or is
// stopped leads to the PDF beside the report, with a message saying so.

#include <cups/cups.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "gui/GuiHost.h"
#include "output/StationReport.h"
#include "support/ModalAnswerer.h"
#include "support/ReportStation.h"

namespace tavo::testing {
namespace {

constexpr const char* kQueue = "tavo-pdf";
constexpr const char* kPdfDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// cupsd and lpadmin live in sbin, which a user's PATH may not hold.
QString SystemTool(const QString& name) {
    QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty()) tool = QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/local/sbin"});
    return tool.isEmpty() ? name : tool;
}

class PrintQueueRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(m_home.filePath("drives/x/chl")));
        FillReportStation(m_program);
        StartCupsd();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunTool(SystemTool("lpadmin"),
                            {"-p", kQueue, "-E", "-v", "file://" + Output(), "-P", kPdfDriver}));
        ASSERT_TRUE(RunTool(SystemTool("lpadmin"), {"-d", kQueue}));
    }
    void TearDown() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget)) box->close();
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000)) m_cupsd.kill();
            m_cupsd.waitForFinished();
        }
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    void StartCupsd() {
        const QString root = m_cups.path();
        // Run as root, cupsd runs its filters as another user, who reads the queue's driver here.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther);
        for (const char* folder : {"conf", "spool/tmp", "cache", "state", "log", "out"})
            ASSERT_TRUE(QDir().mkpath(root + "/" + folder));
        const QString socket = root + "/cups.sock";
        WriteFile(root + "/conf/cupsd.conf",
                  {"Listen " + socket, "Browsing Off", "LogLevel info", "<Location />", "Order allow,deny",
                   "Allow all", "</Location>",
                   // The test's user runs the queue: no administrator is asked.
                   "<Policy default>", "<Limit All>", "Order deny,allow", "</Limit>", "</Policy>"});
        WriteFile(
            root + "/conf/cups-files.conf",
            {"ServerRoot " + root + "/conf", "RequestRoot " + root + "/spool",
             "TempDir " + root + "/spool/tmp", "CacheDir " + root + "/cache", "StateDir " + root + "/state",
             "ErrorLog " + root + "/log/error_log", "AccessLog " + root + "/log/access_log",
             "PageLog " + root + "/log/page_log", "FileDevice Yes"});
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(SystemTool("cupsd"),
                      {"-f", "-c", root + "/conf/cupsd.conf", "-s", root + "/conf/cups-files.conf"});
        ASSERT_TRUE(m_cupsd.waitForStarted())
            << "cupsd is not installed (scripts/install-deps.sh installs it)";
        for (int i = 0; i < 100 && !QFile::exists(socket); ++i) QTest::qWait(50);
        ASSERT_TRUE(QFile::exists(socket)) << m_cupsd.readAll().toStdString() << ErrorLog();
        // The program and the tools ask this server, never the machine's.
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        cupsSetServer(socket.toLocal8Bit().constData());
    }
    static void WriteFile(const QString& path, const QStringList& lines) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join('\n') + '\n').toUtf8());
    }
    std::string ErrorLog() const {
        QFile log(m_cups.filePath("log/error_log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
    }
    QString Output() const { return m_cups.filePath("out/printed.pdf"); }
    QString DataFile(const QString& name) const { return m_home.filePath("drives/x/chl/" + name); }

    // Prints the report of three rows as a save with the printer online does, and ends the job.
    void PrintStation() {
        StationReport report;
        WriteReportHeader(m_program, ReportTarget::Printer, report);
        for (int n = 1; n <= 3; ++n) {
            FillSampleRow(m_program.station.table, n, 2);
            WriteReportRow(m_program, ReportTarget::Printer, report,
                           TrimmedRowTexts(m_program.station.table, n));
        }
        m_host.EndDocument();
    }
    // The titles of the queue's jobs, done or not.
    static QStringList JobTitles() {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
        QStringList titles;
        for (int i = 0; i < count; ++i) titles << QString::fromUtf8(jobs[i].title);
        cupsFreeJobs(count, jobs);
        return titles;
    }
    static QString NoticeText() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget);
                box && box->isVisible() && box->windowTitle() == "Printer")
                return box->text();
        return {};
    }
    void Queue(const char* tool) { ASSERT_TRUE(RunTool(SystemTool(tool), {kQueue})); }

    QTemporaryDir m_home;
    QTemporaryDir m_cups;
    QProcess m_cupsd;
    PathMapper m_mapper{m_home.path().toStdString(), m_home.filePath("drives").toStdString()};
    ModalAnswerer m_boxes;
    GuiHost m_host{m_mapper, ""};
    Program m_program{m_host, TextFiles(m_mapper)};
};

TEST_F(PrintQueueRun, TheJobIsTitledByTheStationAndTheAnalystToldWhichPrinterTookIt) {
    PrintStation();
    EXPECT_EQ(JobTitles(), QStringList{"chl005"}) << ErrorLog();
    EXPECT_TRUE(NoticeText().contains("went to the printer tavo-pdf")) << NoticeText().toStdString();
    EXPECT_FALSE(QFile::exists(DataFile("chl005.pdf"))) << "printed, not kept as a file";
    EXPECT_TRUE(m_boxes.Seen().empty()) << "no question stops the save: " << m_boxes.Transcript();
    // The PDF printer writes the pages to its file once the job is done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(Output()).size() > 0; }, 20000)) << ErrorLog();
    QFile printed(Output());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << ErrorLog();
    EXPECT_TRUE(printed.readAll().contains("%PDF")) << ErrorLog();
}

TEST_F(PrintQueueRun, AQueueThatRefusesOrIsStoppedLeadsToThePdfBesideTheReportWithTheReason) {
    const struct {
        const char* tool;
        const char* again;
        const char* said;
    } cases[] = {{"cupsreject", "cupsaccept", "is not accepting jobs"},
                 {"cupsdisable", "cupsenable", "is stopped"}};
    int printed = 0;
    for (const auto& c : cases) {
        Queue(c.tool);
        PrintStation();
        const QString pdf = DataFile(printed++ == 0 ? "chl005.pdf" : "chl005-2.pdf");
        EXPECT_TRUE(QFile::exists(pdf)) << c.tool;
        const QString notice = NoticeText();
        EXPECT_TRUE(notice.contains(QString("The printer tavo-pdf ") + c.said)) << notice.toStdString();
        EXPECT_TRUE(notice.contains(pdf)) << notice.toStdString();
        EXPECT_TRUE(JobTitles().isEmpty()) << "no job waits in the queue: " << c.tool;
        Queue(c.again);
    }
    PrintStation();  // the queue takes jobs again
    EXPECT_EQ(JobTitles(), QStringList{"chl005"});
}

}  // namespace
}  // namespace tavo::testing
