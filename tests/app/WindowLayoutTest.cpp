/*
 * Checks the two windows as built. For the order board, it checks the fixed size, the frameless
 * flag, the title, and each named child's geometry and text, plus the hidden panel, the disabled
 * page box and the resolved fonts. Colours are then sampled at fixed points of a grabbed image.
 * For the splash window, it checks its label and the close rule tied to its hold timer. Each test
 * builds its window directly, and the board gets a RecordingMessageSink as its messages seam.
 */
#include "app/U_Loading.h"
#include "app/U_OrderMain.h"

#include "RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// One expected child: its object name, its geometry inside the window and the text it should show;
// an empty text matches a child that shows none or is not a label, button or line edit.
struct Bounds {
    const char* name;
    QRect rect;
    QString text;
};

// Shorthand for one sampled pixel; x and y must lie inside the image, which the callers make sure
// of by asserting the shot's size first.
QColor pixel(const QImage& shot, int x, int y) {
    return shot.pixelColor(x, y);
}

} // namespace

TEST(MainWindowLayout, ControlsStandWhereTheBoardExpectsThem) {
    RecordingMessageSink messages;
    TfmOrderMain board(app::MainWindowSeams{.messages = &messages});
    EXPECT_EQ(board.size(), QSize(1024, 768));
    EXPECT_TRUE(board.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(board.windowTitle(), QStringLiteral("주문현황"));

    // Rectangles are x, y, width, height in the 1024 by 768 window; for example btnClose runs from
    // x 960 to 1020 and y 4 to 63, inside the title bar's 72 rows.
    const std::vector<Bounds> table = {
        {"Image1", {0, 0, 1024, 768}, {}},
        {"lbTitle", {0, 0, 1024, 72}, QStringLiteral("주 문 현 황")},
        {"btnMinimizeImage", {8, 11, 70, 57}, {}},
        {"EdDate", {69, 20, 147, 39}, {}},
        {"TimeLabel", {210, 21, 180, 39}, {}},
        {"edBellNo", {624, 32, 57, 21}, {}},
        {"btnBellSend", {688, 32, 57, 25}, QStringLiteral("호출")},
        {"btnBellDelete", {752, 32, 57, 25}, QStringLiteral("삭제")},
        {"btnStop", {844, 4, 99, 61}, QStringLiteral("정지")},
        {"btnClose", {960, 4, 61, 60}, {}},
        {"Panel", {0, 312, 1024, 71}, QStringLiteral("주 문 현 황")},
        {"btnOption", {16, 719, 136, 39}, {}},
        {"EdMsg", {160, 719, 161, 39}, QStringLiteral("가동중")},
        {"btnPre", {357, 718, 74, 39}, {}},
        {"EdPageNo", {471, 719, 96, 39}, QStringLiteral("1")},
        {"btnNext", {598, 718, 74, 39}, {}},
        {"btnTable", {722, 719, 136, 39}, {}},
        {"btnFinish", {873, 719, 136, 39}, {}},
        {"Image2", {48, 504, 105, 105}, {}},
        {"Image5", {384, 504, 105, 105}, {}},
    };
    // The trace names the row in any failure; ASSERT_NE leaves the test at the first missing
    // child, because the following lines would dereference a null pointer.
    for (const Bounds& row : table) {
        SCOPED_TRACE(row.name);
        const auto* widget = board.findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), row.rect);
        // The text stays empty unless the child is one of the three classes below, so the table's
        // {} also covers image-only children.
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QPushButton*>(widget))
            text = button->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            text = edit->text();
        EXPECT_EQ(text, row.text);
    }

    // isVisibleTo asks about the board rather than the screen, which matters because this test
    // never shows the board.
    const auto* panel = board.findChild<QLabel*>(QStringLiteral("Panel"));
    EXPECT_FALSE(panel->isVisibleTo(&board));
    EXPECT_FALSE(board.findChild<QLineEdit*>(QStringLiteral("EdPageNo"))->isEnabled());
    EXPECT_EQ(board.findChild<QLabel*>(QStringLiteral("Image4"))->toolTip(),
              QStringLiteral("기본화면"));

    // The Windows font names resolve to the Nanum fonts, at the design's pixel sizes.
    const QFont title = board.findChild<QLabel*>(QStringLiteral("lbTitle"))->font();
    // QFontInfo reports the family actually matched, not the one asked for, so this passes only
    // when that font is installed where the test runs.
    EXPECT_EQ(QFontInfo(title).family(), QStringLiteral("NanumGothic"));
    EXPECT_EQ(title.pixelSize(), 40);
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(QFontInfo(panel->font()).family(), QStringLiteral("NanumGothicCoding"));
}

TEST(MainWindowLayout, TheScreenShowsTheArtworkUnderTheButtons) {
    RecordingMessageSink messages;
    TfmOrderMain board(app::MainWindowSeams{.messages = &messages});
    board.show();
    const QImage shot = board.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(1024, 768));
    // Title bar and bottom bar are dark blue, the panel area light.
    EXPECT_LT(pixel(shot, 300, 5).lightness(), 80);
    EXPECT_LT(pixel(shot, 330, 765).lightness(), 80);
    // The point lies below the hidden Panel's rows 312 to 382, where only the background image
    // shows.
    EXPECT_GT(pixel(shot, 512, 400).lightness(), 200);
    // The close mark is red, the options key teal, the completed-orders key orange.
    EXPECT_GT(pixel(shot, 966, 12).red(), 150);
    EXPECT_LT(pixel(shot, 966, 12).green(), 100);
    EXPECT_GT(pixel(shot, 22, 725).green(), pixel(shot, 22, 725).red());
    EXPECT_GT(pixel(shot, 878, 725).red(), 200);
}

TEST(SplashWindow, ShowsTheStartTextOverItsPicture) {
    TfmLoading splash;
    EXPECT_EQ(splash.size(), QSize(720, 310));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("로딩"));
    const auto* label = splash.findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_EQ(label->geometry(), QRect(0, 0, 720, 310));
    EXPECT_EQ(label->text(), QStringLiteral("프로그램 실행 중 입니다.\n\n잠시만 기다리세요."));
    EXPECT_EQ(label->font().pixelSize(), 27);
    EXPECT_TRUE(label->font().bold());

    // It may close unless its hold timer runs; the timer stops itself when it fires.
    EXPECT_FALSE(splash.holdTimer()->isActive());
    EXPECT_TRUE(splash.FormCloseQuery());
    splash.holdTimer()->start();
    EXPECT_FALSE(splash.FormCloseQuery());
    splash.Timer1Timer();
    EXPECT_TRUE(splash.FormCloseQuery());

    const QImage shot = splash.grab().toImage();
    // Label1 covers the whole 720 by 310 window, so both points fall on it: the text area must be
    // white there and the corner dark.
    EXPECT_EQ(shot.pixelColor(360, 40), QColor(Qt::white));
    EXPECT_LT(shot.pixelColor(2, 2).lightness(), 80);
}
