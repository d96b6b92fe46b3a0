/*
 * Tests the tile widget TPanelVesk and its label TLabelGradientVesk on their own, without a board.
 * PaintCounter is installed after the first paints and counts later repaints, which shows that
 * setters given their current value cause none. Other tests press on the header and body labels
 * and watch the tile's signals, and check the picture's geometry. They also grab images and find
 * where colours and text land, using plainText() and ink() to turn text placement into a rectangle
 * of pixels.
 */
#include "tables/PanelVesk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <functional>

// The tile as the board drives it: writes that change nothing repaint nothing, presses on its
// parts reach the tile, the picture and the painting.
namespace {

using namespace tables;
using namespace Qt::Literals::StringLiterals;

class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets each paint go on to the widget, so counting changes nothing on
        // screen.
        return false;
    }
};

struct ShownTile {
    ShownTile() {
        tile.setLabelHeadStr(u"001"_s);
        tile.setLabelDownStr(u"   == 3분 ==\r\n"_s);
        tile.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tile));
        // The paints caused by showing are delivered before the filters go on, so only later
        // repaints count.
        QApplication::processEvents();
        tile.labelDown()->installEventFilter(&counter);
        tile.installEventFilter(&counter);
    }
    TPanelVesk tile;
    PaintCounter counter;
};

TEST(TileControl, UnchangedWritesDoNotRepaint) {
    ShownTile shown;
    TPanelVesk& tile = shown.tile;
    for (int i = 0; i < 3; ++i) {
        // Each write repeats a value the tile already holds, so across three rounds none may
        // schedule a paint.
        tile.setLabelDownStr(u"   == 3분 ==\r\n"_s);
        tile.setLabelDownColor(clWhite);
        tile.setLabelDownColorTo(clWhite);
        tile.setPenColor(clBlack);
        tile.setLabelDownLayout(TextLayout::Center);
        tile.setImageBodyVisible(true);
        QApplication::processEvents();
    }
    EXPECT_EQ(shown.counter.paints, 0);
    // Changing 3 to 4 and dropping the line break is a real change, so it must repaint.
    tile.setLabelDownStr(u"   == 4분 =="_s);
    QApplication::processEvents();
    EXPECT_GE(shown.counter.paints, 1);
}

TEST(TileControl, PressesOnTheHeaderAndBodyAreTheTiles) {
    TPanelVesk tile;
    // The picture fills the tile when shown. Hidden, it leaves the presses to land on the header
    // and body labels.
    tile.setImageBodyVisible(false);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    QSignalSpy doubles(&tile, &TPanelVesk::doubleClicked);
    QSignalSpy downs(&tile, &TPanelVesk::mouseDown);
    QSignalSpy ups(&tile, &TPanelVesk::mouseUp);
    QSignalSpy clicks(&tile, &TPanelVesk::clicked);
    QTest::mouseDClick(tile.labelHead(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(tile.labelDown(), Qt::LeftButton, {}, QPoint(7, 3));
    // A double-click on either part is raised once as the tile's doubleClicked.
    EXPECT_EQ(doubles.size(), 2);
    QTest::mouseClick(tile.labelDown(), Qt::LeftButton, {}, QPoint(7, 3));
    EXPECT_EQ(clicks.size(), 1);
    ASSERT_FALSE(ups.isEmpty());
    // The coordinates as the part reported them.
    EXPECT_EQ(ups.last().at(2).toPoint(), QPoint(7, 3));
    EXPECT_FALSE(downs.isEmpty());
}

TEST(TileControl, PictureShownFillsTheTileHiddenIsZeroSized) {
    TPanelVesk tile;
    tile.resize(160, 120);
    EXPECT_TRUE(tile.imageBodyVisible());
    tile.setImageBodyVisible(false);
    EXPECT_EQ(tile.imageBody()->size(), QSize(0, 0));
    EXPECT_TRUE(tile.imageBody()->isHidden());
    tile.setImageBodyVisible(true);
    // The picture sits one pixel inside each edge, leaving room for the outline: a 160 by 120 tile
    // gives 158 by 118 at (1, 1).
    EXPECT_EQ(tile.imageBody()->geometry(), QRect(1, 1, 158, 118));
}

TEST(TileControl, PaintsOutlineFlatBodyAndALiteralAmpersand) {
    TPanelVesk tile;
    tile.resize(160, 120);
    tile.setImageBodyVisible(false);
    tile.setPenColor(0x3B3BFF);
    tile.setLabelHeadAlign(LabelAlign::Top);
    tile.setLabelHeadHeight(20);
    tile.setLabelHeadColor(0x3B3BFF);
    tile.setLabelHeadColorTo(0x3B3BFF);
    tile.setLabelDownAlign(LabelAlign::Client);
    tile.setLabelDownColor(0xFF893B);
    tile.setLabelDownColorTo(0xFF893B);
    tile.setLabelHeadStr(u"A&B"_s);
    const QImage image = tile.grab().toImage();
    // (0, 60) lies on the left edge and (159, 119) is the bottom-right corner, both inside the
    // one-pixel outline.
    EXPECT_EQ(QColor(image.pixel(0, 60)), toQColor(0x3B3BFF));    // outline
    EXPECT_EQ(QColor(image.pixel(159, 119)), toQColor(0x3B3BFF)); // outline
    EXPECT_EQ(QColor(image.pixel(2, 10)), toQColor(0x3B3BFF));    // header
    // Color and ColorTo are equal, so the body is one flat colour with no gradient.
    EXPECT_EQ(QColor(image.pixel(80, 110)), toQColor(0xFF893B));  // body, flat
    EXPECT_EQ(tile.labelHead()->caption(), u"A&B"_s);
    // Drawn without the mnemonic flag, "A&B" is as wide as its three letters.
    const QFontMetrics metrics(tile.labelHead()->font());
    EXPECT_EQ(metrics.horizontalAdvance(u"A&B"_s),
              metrics.boundingRect(QRect(0, 0, 500, 50), Qt::AlignLeft, u"A&B"_s).width());
}

// A label with text drawn without smoothing, so that its pixels are exactly its colours.
void plainText(TLabelGradientVesk& label) {
    QFont font = label.font();
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::NoAntialias);
    label.setLabelFont(font);
    label.setCaption(u"AB"_s);
}

// Where a label's text lands: the bounds of the pixels in the given colour.
QRect ink(TLabelGradientVesk& label, const QColor& colour) {
    // Whole RGB values are compared, which is why plainText turns smoothing off: blended edge
    // pixels would match no colour exactly.
    const QImage image = label.grab().toImage();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The label's vertical placement of single-line text, the indent of turned text and the grey
// text of a disabled label.
TEST(TileControl, LabelPlacesItsTextByVAlignmentIndentAndEnabledState) {
    const QColor ink0 = toQColor(clBlack);
    // On the 100-pixel label, top placement starts the text within 10 pixels of the top. Bottom
    // ends it below row 85, and centre keeps it between rows 30 and 70.
    const struct {
        const char* name;
        std::function<void(TLabelGradientVesk&)> set;
        std::function<bool(const QRect&)> expect;
    } cases[] = {
        {"top", [](auto&) {}, [](const QRect& r) { return r.top() < 10; }},
        {"bottom, single line", [](auto& l) { l.setVAlignment(VAlignment::Bottom); },
         [](const QRect& r) { return r.bottom() > 85; }},
        {"centre, single line", [](auto& l) { l.setVAlignment(VAlignment::Center); },
         [](const QRect& r) { return r.top() > 30 && r.bottom() < 70; }},
        {"bottom, word wrap: no effect",
         [](auto& l) {
             l.setWordWrap(true);
             l.setVAlignment(VAlignment::Bottom);
         },
         [](const QRect& r) { return r.top() < 10; }},
        {"turned, left-aligned, indent 30",
         [](auto& l) {
             // With an indent of 30, the left-aligned turned text ends between rows 51 and 70, at
             // least 30 pixels above the bottom edge.
             l.setOrientation(Orientation::Vertical);
             l.setIndent(30);
         },
         [](const QRect& r) { return r.bottom() <= 70 && r.bottom() > 50; }},
        {"turned, right-aligned, indent 30",
         [](auto& l) {
             // Right-aligned, the same indent counts from the top, and the text begins between
             // rows 29 and 39.
             l.setOrientation(Orientation::Vertical);
             l.setAlignment(Qt::AlignRight);
             l.setIndent(30);
         },
         [](const QRect& r) { return r.top() >= 29 && r.top() < 40; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelGradientVesk label;
        label.resize(100, 100);
        plainText(label);
        label.setFontColor(clBlack);
        // Font and colour are set before each case, so only the case's own setting differs between
        // passes.
        c.set(label);
        const QRect bounds = ink(label, ink0);
        ASSERT_FALSE(bounds.isEmpty());
        EXPECT_TRUE(c.expect(bounds)) << bounds.top() << ' ' << bounds.bottom();
    }

    // Disabled: the highlight one pixel down and right of the shadow.
    TLabelGradientVesk label;
    label.resize(100, 40);
    plainText(label);
    // Green keeps the background apart from both palette colours, so neither ink search picks it
    // up.
    label.setColor(0x00FF00); // neither the highlight nor the shadow
    label.setColorTo(0x00FF00);
    label.setEnabled(false);
    const QRect shadow = ink(label, label.palette().color(QPalette::Active, QPalette::Dark));
    const QRect light = ink(label, label.palette().color(QPalette::Active, QPalette::Light));
    ASSERT_FALSE(shadow.isEmpty());
    ASSERT_FALSE(light.isEmpty());
    EXPECT_EQ(light.bottomRight(), shadow.bottomRight() + QPoint(1, 1));
    // The disabled label draws only the two palette colours, and nothing in its font colour.
    EXPECT_TRUE(ink(label, ink0).isEmpty());
}

TEST(TileControl, HeadAndFootBoundsAreWrittenOnlyWhenTheyChange) {
    TPanelVesk tile;
    tile.resize(150, 100);
    // With no alignment, the labels keep the bounds set on them instead of being laid out by the
    // tile.
    tile.setLabelHeadAlign(LabelAlign::None);
    tile.setLabelDownAlign(LabelAlign::None);
    tile.setLabelHeadLeft(7);
    tile.setLabelHeadTop(9);
    tile.setLabelHeadWidth(60);
    tile.setLabelDownLeft(3);
    tile.setLabelDownTop(50);
    tile.setLabelDownWidth(90);
    EXPECT_EQ(tile.labelHead()->geometry().topLeft(), QPoint(7, 9));
    EXPECT_EQ(tile.labelHead()->width(), 60);
    EXPECT_EQ(tile.labelDown()->geometry().topLeft(), QPoint(3, 50));
    EXPECT_EQ(tile.labelDown()->width(), 90);
    PaintCounter counter;
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    QApplication::processEvents();
    tile.labelHead()->installEventFilter(&counter);
    // Writing the same width and top again must not move the header, so it must not repaint it.
    tile.setLabelHeadWidth(60);
    tile.setLabelHeadTop(9);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
}

} // namespace
