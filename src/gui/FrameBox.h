#pragma once

#include <QGroupBox>

namespace tavo {

// A frame (group box) that draws its title only when the part painted holds it: a box inside
// the frame changes with every reading, and the style lays the title's text out at every paint.
class FrameBox : public QGroupBox {
public:
    explicit FrameBox(QWidget* parent = nullptr) : QGroupBox(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavo
