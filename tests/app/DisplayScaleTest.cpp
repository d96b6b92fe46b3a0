#include "app/DisplayScale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    const char* setting;
    QSize screen;
    double factor;
};

// The board grows by the largest factor at which it still fits (height-bound on a wide screen,
// width-bound on a tall one), never shrinks, and takes a stored factor only within 1 to 4.
TEST(DisplayScaleTest, FactorForSettingAndScreen) {
    const ScaleCase cases[] = {
        {"FILL", {1024, 768}, 1.0},     {"FILL", {1920, 1080}, 1.40625},
        {"fill", {1280, 1024}, 1.25},   {"FILL", {800, 600}, 1.0},
        {"FILL", {1366, 768}, 1.0},     {"FILL", {3840, 2160}, 2.8125},
        {"FILL", {8192, 6144}, 4.0},    {"", {1920, 1080}, 1.40625},
        {"OFF", {1920, 1080}, 1.0},     {" off ", {1920, 1080}, 1.0},
        {"1.25", {1920, 1080}, 1.25},   {"2", {1024, 768}, 2.0},
        {"0.5", {1920, 1080}, 1.40625}, {"5", {1920, 1080}, 1.40625},
        {"1,5", {1920, 1080}, 1.40625}, {"nan", {1920, 1080}, 1.40625},
        {"big", {1920, 1080}, 1.40625}, {"FILL", {}, 1.0},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.setting << "\" on " << c.screen.width() << 'x'
                                        << c.screen.height());
        EXPECT_DOUBLE_EQ(app::displayScaleFactor(QString::fromLatin1(c.setting), c.screen),
                         c.factor);
    }
}

} // namespace
