// A frame painted in part (a box inside it changed) looks there as the group box paints it, and
// shows its title whenever the part painted holds it.

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/FrameBox.h"

namespace tavo {
namespace {

// The frame alone (no children) rendered over the given part of it, on a grey background.
QImage Rendered(QGroupBox& frame, const QRegion& part) {
    QImage picture(frame.size(), QImage::Format_RGB32);
    picture.fill(QColor(0xd4, 0xd0, 0xc8));
    frame.render(&picture, QPoint(), part, QWidget::DrawWindowBackground);
    return picture;
}

TEST(FrameBox, LooksAsAGroupBoxInEveryPartPainted) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* frame = new FrameBox(&window);
    auto* plain = new QGroupBox(&window);
    for (QGroupBox* box : {static_cast<QGroupBox*>(frame), plain}) {
        box->setTitle("Fluorometer");
        box->setFixedSize(300, 120);
        layout->addWidget(box);
    }
    window.show();
    const QRect title = QRect(0, 0, 300, 20);
    const QRect inside = QRect(20, 50, 200, 30);
    for (const QRegion& part : {QRegion(frame->rect()), QRegion(inside), QRegion(title),
                                QRegion(inside).united(QRect(0, 0, 60, 12))})
        EXPECT_EQ(Rendered(*frame, part), Rendered(*plain, part)) << part.boundingRect().y();
    EXPECT_NE(Rendered(*frame, frame->rect()), Rendered(*frame, QRegion(frame->rect()).subtracted(title)))
        << "a title to paint";
}

}  // namespace
}  // namespace tavo
