// The text cursor holds still once the analyst has left the program alone, and blinks again at the
// next key or click.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "gui/CursorBlinkTimeout.h"

namespace tavo {
namespace {

constexpr int kShortIdleMs = 50;

TEST(CursorBlinkTimeout, TheCursorRestsWhileNobodyTypesAndBlinksAgainAtAKeyOrAClick) {
    const int desktop = QApplication::cursorFlashTime();
    ASSERT_GT(desktop, 0);
    QLineEdit box;
    box.show();
    box.setFocus();
    {
        CursorBlinkTimeout blink(kShortIdleMs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return blink.Resting(); }, 5000));
        EXPECT_EQ(QApplication::cursorFlashTime(), 0);

        QTest::keyClick(&box, Qt::Key_A);
        EXPECT_FALSE(blink.Resting());
        EXPECT_EQ(QApplication::cursorFlashTime(), desktop);
        EXPECT_EQ(box.text(), "a") << "the key still reaches the box";

        ASSERT_TRUE(QTest::qWaitFor([&] { return blink.Resting(); }, 5000));
        QTest::mouseClick(&box, Qt::LeftButton);
        EXPECT_EQ(QApplication::cursorFlashTime(), desktop);
        ASSERT_TRUE(QTest::qWaitFor([&] { return blink.Resting(); }, 5000));
    }
    EXPECT_EQ(QApplication::cursorFlashTime(), desktop) << "given back when the windows go";
}

}  // namespace
}  // namespace tavo
