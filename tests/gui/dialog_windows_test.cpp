// The small windows opened from the acquisition screen's station load: the creation form of a
// missing base file, the recalculate dialog of a station already run, and the What's Next dialog.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>

#include "app/WhatsNextDialog.h"
#include "gui/GuiHost.h"
#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

class DialogWindows : public GuiFixture {
protected:
    void WriteRunStation(const std::string& procNumber) {
        const QString folder = m_home.path() + "/drives/q/quarn/2007/0707/chl";
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + "/chl" + QString::fromStdString(procNumber));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string text =
            "93.3 26.7\r\nKALDER\r\n0.0060 0.0060 0.0060 0.0060\r\n0.0060 0.0060 0.0060 0.0060\r\n" +
            procNumber + "   2  0.00987  2.011\r\n" +
            "2  07   10  138  8   1 '1'   50155   26301\r\n"
            "2  08   20  138  8   1 '1'   41020   21876\r\n";
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    bool Shows(const char* form) {
        return WaitUntil([&] { return View(form) && View(form)->isVisible(); });
    }
};

TEST_F(DialogWindows, AMissingBaseFileOpensTheCreationFormWithoutWindowControls) {
    StartWithTemplate();
    m_boxes.Answer(QMessageBox::Yes);  // "not found!  Yes to create file"
    RunSamplesAs("TQA");
    ASSERT_TRUE(Shows("frmCreateBase")) << m_boxes.Transcript();
    ASSERT_EQ(m_boxes.Seen().size(), 3u) << m_boxes.Transcript();
    EXPECT_EQ(m_boxes.Seen()[2].title, "Base File Not Found!");
    EXPECT_EQ(m_boxes.Seen()[2].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    ScreenView* form = View("frmCreateBase");
    EXPECT_EQ(form->windowTitle(), "Create Chl Base File");
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(!View("frmAquire") || !View("frmAquire")->isVisible());
    EXPECT_EQ(Find<QLineEdit>("frmCreateBase", "Text1(0)")->text(), "002");
    EXPECT_EQ(Find<QLabel>("frmCreateBase", "Text1(2).label")->text(), "Total Number of Samples: ");
    EXPECT_EQ(Find<QPushButton>("frmCreateBase", "cmdCreate")->toolTip(),
              "Creates a base file using the above settings");
    ExpectEveryControlShown("frmCreateBase");
    KeepPicture("frmCreateBase", "create-base");

    // Enter walks the boxes in their order.
    auto* first = Find<QLineEdit>("frmCreateBase", "Text1(0)");
    first->setFocus();
    QTest::qWait(1);
    QTest::keyClick(first, Qt::Key_Return);
    QTest::qWait(1);
    EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>("frmCreateBase", "Text1(1)"));
}

TEST_F(DialogWindows, AStationAlreadyRunOpensTheRecalculateDialogInFront) {
    WriteRunStation("002");
    StartWithTemplate();
    RunSamplesAs("TQA");
    ASSERT_TRUE(Shows("frmRecalc")) << m_boxes.Transcript();
    ASSERT_TRUE(Shows("frmAquire"));
    ScreenView* dialog = View("frmRecalc");
    EXPECT_EQ(dialog->windowTitle(), "Data found - recalculate or reload base?");
    EXPECT_FALSE(dialog->isModal()) << "the screen stays usable beneath it";
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << "the keys go to the dialog in front";
    const std::array<const char*, 5> labels = {
        "Starting Vial #:", "Beg Blank:", "End Blank:", "Extraction Vol: ", "Filtration Vol: "};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Find<QLabel>("frmRecalc", QString("Text1(%1).label").arg(i))->text(), labels[i]);
    EXPECT_EQ(Find<QLineEdit>("frmRecalc", "Text1(4)")->text(), "138");
    EXPECT_EQ(Find<QPushButton>("frmRecalc", "Command1(1)")->text(), "Reload Base File");
    auto* text = Find<QLabel>("frmRecalc", "lblText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->wordWrap()) << "the long explanation is wrapped, not a window as wide as the screen";
    EXPECT_LT(dialog->width(), 700);
    ExpectEveryControlShown("frmRecalc");
    KeepPicture("frmRecalc", "recalc");

    QTest::mouseClick(Find<QPushButton>("frmRecalc", "Command1(2)"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(View("frmAquire")->isVisible());
}

TEST_F(DialogWindows, TheWhatsNextDialogShowsWithoutACloseBox) {
    WriteBaseFile("002", {"07"});
    StartWithTemplate();
    RunSamplesAs("TQA");
    ASSERT_TRUE(Shows("frmAquire")) << m_boxes.Transcript();
    m_session->Host().Dispatch([&] { OpenWhatsNext(State()); });
    ASSERT_TRUE(Shows("frmWhatsNext"));
    ScreenView* dialog = View("frmWhatsNext");
    EXPECT_EQ(dialog->windowTitle(), "Select What's Next");
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->isModal());
    // Beside the station table, not over it (WhatsNextWindow tests where exactly).
    QWidget* table = Find<QWidget>("frmAquire", "datalog");
    EXPECT_LT(dialog->frameGeometry().right(), table->mapToGlobal(QPoint(0, 0)).x());
    ExpectEveryControlShown("frmWhatsNext");
    KeepPicture("frmWhatsNext", "whats-next");
}

}  // namespace
}  // namespace tavo::testing
