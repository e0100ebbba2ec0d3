// The serial port needs an event loop to hear from its device; no display is needed.
#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
