// The text boxes' panels and the group boxes' frames shown from a kept picture look as the style
// draws them, and a box whose size, state or colours change gets a picture of its own.

#include <gtest/gtest.h>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "gui/PanelCacheStyle.h"

namespace tavo {
namespace {

// The largest difference of any colour channel between two pictures of the same size.
int LargestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// A panel drawn by a style onto a background, as a window paints it (the option's rectangle
// sits 4 pixels in).
QImage PanelBy(const QStyle& style, QStyle::PrimitiveElement element, const QStyleOption& option,
               const QWidget* widget) {
    QImage picture(option.rect.size() + QSize(8, 8), QImage::Format_RGB32);
    picture.fill(QColor(0xd4, 0xd0, 0xc8));
    QPainter painter(&picture);
    style.drawPrimitive(element, &option, &painter, widget);
    return picture;
}

struct PanelCase {
    const char* what;
    QSize size;
    bool focused;
    bool enabled;
    QColor base;
};

TEST(PanelCacheStyle, TextBoxPanelsLookAsTheStyleDrawsThem) {
    const PanelCase cases[] = {
        {"the average's box", {410, 45}, false, true, Qt::white},
        {"a small box with the focus", {60, 22}, true, true, Qt::white},
        {"a switched-off box", {120, 24}, false, false, Qt::white},
        {"a box in the step's colour", {90, 24}, false, true, QColor(255, 255, 128)},
    };
    QWidget parent;
    auto* box = new QLineEdit(&parent);
    box->setStyle(PanelCacheStyle::Shared());
    for (const PanelCase& c : cases) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.rect = QRect(QPoint(4, 4), c.size);
        option.lineWidth = 1;
        option.state.setFlag(QStyle::State_HasFocus, c.focused);
        option.state.setFlag(QStyle::State_Enabled, c.enabled);
        option.palette.setColor(QPalette::Base, c.base);
        const QImage own = PanelBy(*QApplication::style(), QStyle::PE_PanelLineEdit, option, box);
        // Twice: once drawn into the picture, once shown from it.
        for (int time = 0; time < 2; ++time)
            EXPECT_LE(LargestDifference(
                          PanelBy(*PanelCacheStyle::Shared(), QStyle::PE_PanelLineEdit, option, box), own),
                      1)
                << c.what << ", time " << time;
    }
}

// The real widgets in a window: what the analyst sees after a change of colour, size or state.
class CachedBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new QGroupBox("Fluorometer", &m_window);
        m_box = new QLineEdit("1.2345", m_frame);
        auto* inner = new QVBoxLayout(m_frame);
        inner->addWidget(m_box);
        auto* outer = new QVBoxLayout(&m_window);
        outer->addWidget(m_frame);
        m_window.resize(300, 120);
        m_window.show();
    }
    QImage Look() {
        m_window.repaint();
        return m_window.grab().toImage();
    }
    QImage LookWith(QStyle* style) {
        m_frame->setStyle(style);
        m_box->setStyle(style);
        return Look();
    }
    QColor Inside() { return m_box->grab().toImage().pixelColor(m_box->width() - 6, m_box->height() / 2); }

    QWidget m_window;
    QGroupBox* m_frame = nullptr;
    QLineEdit* m_box = nullptr;
};

TEST_F(CachedBoxes, AWindowLooksAsWithTheStyleItself) {
    const QImage own = LookWith(QApplication::style());
    EXPECT_LE(LargestDifference(LookWith(PanelCacheStyle::Shared()), own), 1);
    EXPECT_LE(LargestDifference(Look(), own), 1) << "shown from the kept pictures";
}

TEST_F(CachedBoxes, ABoxFollowsItsColoursSizeAndState) {
    LookWith(PanelCacheStyle::Shared());
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::red)}) {
        QPalette palette = m_box->palette();
        palette.setColor(QPalette::Base, colour);
        m_box->setPalette(palette);
        EXPECT_EQ(Inside(), colour);
    }
    m_window.resize(420, 120);
    const QImage wider = Look();
    LookWith(QApplication::style());
    EXPECT_LE(LargestDifference(Look(), wider), 1) << "a wider box, frame and panel";
    LookWith(PanelCacheStyle::Shared());
    m_box->setEnabled(false);
    const QImage switchedOff = Look();
    LookWith(QApplication::style());
    EXPECT_LE(LargestDifference(Look(), switchedOff), 1) << "a switched-off box";
}

// A new title at the same size: the title's place and the frame's gap for it follow the text.
TEST_F(CachedBoxes, AFrameShowsEachNewTitleAtTheSameSize) {
    LookWith(PanelCacheStyle::Shared());
    for (const char* title : {"Fluorometer", "Fluorometer 10-AU on the bench", "", "Fl", "Fluorometer"}) {
        m_frame->setTitle(title);
        const QImage cached = LookWith(PanelCacheStyle::Shared());
        EXPECT_LE(LargestDifference(cached, LookWith(QApplication::style())), 1) << '"' << title << '"';
    }
}

}  // namespace
}  // namespace tavo
