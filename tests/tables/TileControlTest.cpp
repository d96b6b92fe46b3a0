#include "tables/PanelVesk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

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
        return false;
    }
};

struct ShownTile {
    ShownTile() {
        tile.setLabelHeadStr(u"001"_s);
        tile.setLabelDownStr(u"   == 3분 ==\r\n"_s);
        tile.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tile));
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
        tile.setLabelDownStr(u"   == 3분 ==\r\n"_s);
        tile.setLabelDownColor(clWhite);
        tile.setLabelDownColorTo(clWhite);
        tile.setPenColor(clBlack);
        tile.setLabelDownLayout(TextLayout::Center);
        tile.setImageBodyVisible(true);
        QApplication::processEvents();
    }
    EXPECT_EQ(shown.counter.paints, 0);
    tile.setLabelDownStr(u"   == 4분 =="_s);
    QApplication::processEvents();
    EXPECT_GE(shown.counter.paints, 1);
}

TEST(TileControl, PressesOnTheHeaderAndBodyAreTheTiles) {
    TPanelVesk tile;
    tile.setImageBodyVisible(false);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    QSignalSpy doubles(&tile, &TPanelVesk::doubleClicked);
    QSignalSpy downs(&tile, &TPanelVesk::mouseDown);
    QSignalSpy ups(&tile, &TPanelVesk::mouseUp);
    QSignalSpy clicks(&tile, &TPanelVesk::clicked);
    QTest::mouseDClick(tile.labelHead(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(tile.labelDown(), Qt::LeftButton, {}, QPoint(7, 3));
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
    EXPECT_EQ(QColor(image.pixel(0, 60)), toQColor(0x3B3BFF));    // outline
    EXPECT_EQ(QColor(image.pixel(159, 119)), toQColor(0x3B3BFF)); // outline
    EXPECT_EQ(QColor(image.pixel(2, 10)), toQColor(0x3B3BFF));    // header
    EXPECT_EQ(QColor(image.pixel(80, 110)), toQColor(0xFF893B));  // body, flat
    EXPECT_EQ(tile.labelHead()->caption(), u"A&B"_s);
    // Drawn without the mnemonic flag, "A&B" is as wide as its three letters.
    const QFontMetrics metrics(tile.labelHead()->font());
    EXPECT_EQ(metrics.horizontalAdvance(u"A&B"_s),
              metrics.boundingRect(QRect(0, 0, 500, 50), Qt::AlignLeft, u"A&B"_s).width());
}

} // namespace
