#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include <QApplication>

// Every test program runs inside a QApplication on the offscreen platform, so that windows and
// timers behave as they do in the program, with the program's font names.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
