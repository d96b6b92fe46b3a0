/*
 * Checks the table board's pure rules with tables of cases: tile geometry and positions, item
 * names cut to a byte width, tile text with its header and line limit, the choice of time band,
 * paging, and the gradient painting helpers. Each test calls the function directly and compares
 * its result with expected values, with no database or window.
 */
#include "tables/TableRules.h"
#include "tables/PanelVesk.h"

#include <gtest/gtest.h>

// The table board's rules as tables of cases.
namespace {

using namespace tables;
using namespace Qt::Literals::StringLiterals;

// The expected sizes fit (gridWidth − 5·(cols+1)) / cols by (695 − 5·(rows+1)) / rows, rounded
// down: 5 by 4 on 844 gives (844 − 30) / 5 = 162 and (695 − 25) / 4 = 167.
TEST(TableGeometry, TileSizesFollowTheGridAndTheTableCount) {
    struct Case {
        int cols, rows, tables, gridWidth, w, h, lineChars, lineLimit, headHeight;
    };
    // gridWidth drops from 844 to 825 when the tables outnumber cols × rows: 21 on a 5 by 4 grid,
    // 40 on 4 by 5.
    const Case cases[] = {
        {5, 4, 20, 844, 162, 167, 12, 6, 20}, // one page
        {5, 4, 21, 825, 159, 167, 12, 6, 20}, // a scroll bar takes its room
        {1, 4, 3, 844, 834, 167, 25, 6, 20},  // one column
        {3, 3, 9, 844, 274, 225, 25, 10, 25},
        {7, 6, 10, 844, 114, 110, 7, 3, 20},
        {4, 5, 40, 825, 200, 133, 17, 5, 20},
        {6, 70, 1, 844, 134, 4, 9, 3, 4}, // the header never outgrows the tile
    };
    for (const Case& c : cases) {
        const TableGeometry g = tableGeometry(c.cols, c.rows, c.tables);
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " " << c.tables);
        EXPECT_TRUE(g.tiles);
        EXPECT_EQ(g.gridWidth, c.gridWidth);
        EXPECT_EQ(g.tile, QSize(c.w, c.h));
        EXPECT_EQ(g.lineChars, c.lineChars);
        EXPECT_EQ(g.lineLimit, c.lineLimit);
        EXPECT_EQ(g.headHeight, c.headHeight);
    }
    // Zero columns or negative rows yield no tiles.
    EXPECT_FALSE(tableGeometry(0, 4, 3).tiles);
    EXPECT_FALSE(tableGeometry(5, -1, 3).tiles);
}

TEST(TableGeometry, TilesGoRowByRowFivePixelsApart) {
    // Steps are the tile size plus five: 159 + 5 = 164 across, 167 + 5 = 172 down; table 21 on
    // five columns starts the fifth row at x = 5.
    const TableGeometry g = tableGeometry(5, 4, 21);
    EXPECT_EQ(g.position(1), QPoint(5, 5));
    EXPECT_EQ(g.position(2), QPoint(5 + 164, 5));
    EXPECT_EQ(g.position(6), QPoint(5, 5 + 172));
    EXPECT_EQ(g.position(21), QPoint(5, 5 + 4 * 172));
    const TableGeometry column = tableGeometry(1, 4, 3);
    EXPECT_EQ(column.position(2), QPoint(5, 177));
    // Tile names and table numbers pad the number to four digits.
    EXPECT_EQ(tileName(1), u"TableAdd0001"_s);
    EXPECT_EQ(tableNumber(156), u"0156"_s);
}

TEST(FitItemName, CutsOnCodePage949BytesNeverHalfASyllable) {
    struct Case {
        QString name;
        int width;
        QString fitted;
    };
    // Widths count CP949 bytes, two per Hangul syllable, and every result is width + 2 bytes wide.
    // With A first, five syllables reach 11 bytes and the sixth would need bytes 12 and 13, so it
    // is dropped and .. plus one space fill to 14.
    const Case cases[] = {
        {u"김치찌개오므"_s, 12, u"김치찌개오므  "_s},  // exactly 12 bytes: no "..", padded
        {u"A김치찌개오므"_s, 12, u"A김치찌개오.. "_s}, // 11 high bytes: the half syllable goes
        {u"김치찌개오므라이스"_s, 12, u"김치찌개오므.."_s}, {u"Coke"_s, 12, u"Coke          "_s},
        {u"(S)불고기버거세트"_s, 12, u"(S)불고기버.. "_s},  {QString(), 7, QString(9, u' ')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitItemName(c.name, c.width), c.fitted) << c.name.toStdString();
}

TEST(TileText, HeaderThenOneLinePerItemCutAtTheLimit) {
    const QList<TableItem> seven = {{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}, {u"C"_s, u"1"_s},
                                    {u"D"_s, u"1"_s}, {u"E"_s, u"1"_s}, {u"F"_s, u"1"_s},
                                    {u"G"_s, u"1"_s}};
    // Twelve characters per line and at most six item lines; each item line is the name fitted to
    // 12 bytes, 14 wide, then [qty], hence A and 13 spaces.
    TileText text(12, 6);
    text.addTag(35, seven);
    EXPECT_FALSE(text.wantsMore());
    EXPECT_EQ(text.minutes(), 35);
    const QStringList lines = text.text().split(u"\r\n"_s);
    // Seven items over a limit of six: header, blank line, six items and the dots line make nine
    // lines.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], u"   == 35분 =="_s);
    EXPECT_EQ(lines[1], QString()); // the header and the first item are a line apart
    EXPECT_EQ(lines[2], u"A             [1]"_s);
    EXPECT_EQ(lines[7], u"F             [1]"_s);
    EXPECT_EQ(lines[8], u"......"_s);
}

TEST(TileText, TheCutComparesWithTheTagsOwnOrderOnly) {
    const QList<TableItem> four = {
        {u"A"_s, u"1"_s}, {u"B"_s, u"1"_s}, {u"C"_s, u"1"_s}, {u"D"_s, u"1"_s}};
    TileText text(12, 6);
    // Each tag's four items stay under six, so nothing is cut although the tile ends with eight.
    text.addTag(20, four);
    ASSERT_TRUE(text.wantsMore());
    text.addTag(5, four);           // the minutes stay those of the earlier tag
    EXPECT_FALSE(text.wantsMore()); // a third tag is not read
    EXPECT_EQ(text.minutes(), 20);
    EXPECT_EQ(text.text().count(u"["_s), 8);
    EXPECT_FALSE(text.text().contains(u"......"_s));

    // An exactly full order is not cut.
    const QList<TableItem> six = four + QList<TableItem>{{u"E"_s, u"1"_s}, {u"F"_s, u"1"_s}};
    TileText full(12, 6);
    // Six items exactly reach the limit, which adds no dots line.
    full.addTag(1, six);
    EXPECT_FALSE(full.text().contains(u"......"_s));
}

TEST(TileText, HeaderLineFollowsTheLineWidth) {
    // The padding shrinks with the width, 9, 6 and 3 spaces; at 9 characters the marks shrink to a
    // single =.
    EXPECT_EQ(headerLine(25, 3), u"         == 3분 ==\r\n"_s);
    EXPECT_EQ(headerLine(17, 3), u"      == 3분 ==\r\n"_s);
    EXPECT_EQ(headerLine(12, 3), u"   == 3분 ==\r\n"_s);
    EXPECT_EQ(headerLine(9, 3), u" = 3분 =\r\n"_s);
}

TEST(ChooseBand, FromBandFourDownTheFirstReachedWins) {
    const TimeBand unset{};
    const TimeBand b10{0x00FF00, 0x000001, 10};
    const TimeBand b20{0x00FFFF, 0x000002, 20};
    const TimeBand b30{0xFF0000, 0x000003, 30};
    const TimeBand b40{0x0000FF, 0x000004, 40};
    const BodyColours white{clWhite, clRed};
    struct Case {
        const char* what;
        TimeBands bands;
        qint64 minutes;
        BandChoice choice;
    };
    // Bands are tried from four down and the first threshold the minutes reach wins, so with band
    // 1 at 30 and band 2 at 10, 35 minutes picks band 2.
    const Case cases[] = {
        {"equal to a threshold applies", {b10, b20, b30, b40}, 20, {{{0x00FFFF, 2}}, 2}},
        {"above all", {b10, b20, b30, b40}, 99, {{{0x0000FF, 4}}, 4}},
        {"band 1 30, band 2 10: 35 is band 2", {b30, b10, unset, unset}, 35, {{{0x00FF00, 1}}, 2}},
        {"all unset: white with red text", {unset, unset, unset, unset}, 50, {white, 0}},
        {"below all set bands keeps the colours", {b10, b20, b30, b40}, 9, {std::nullopt, 0}},
        {"below the set bands after an unset one", {b10, b20, b30, unset}, 5, {white, 0}},
    };
    for (const Case& c : cases) {
        // For a chosen band the expected colours are read from that band's entry in the case's
        // list, so each case needs to name only the band.
        BandChoice expected = c.choice;
        if (expected.colours && expected.band > 0)
            expected.colours = BodyColours{c.bands[expected.band - 1].backColor,
                                           c.bands[expected.band - 1].textColor};
        EXPECT_EQ(chooseBand(c.minutes, c.bands), expected) << c.what;
    }
}

TEST(Paging, MovesByWholePages) {
    // Pages are 695 pixels: from 0 with 1390 or 1395 in all the next page starts at 695, while
    // from 695 with 1390, 695 + 695 reaches the total and there is none.
    EXPECT_EQ(nextPage(0, 1390), 695);
    EXPECT_EQ(nextPage(0, 1395), 695);
    EXPECT_EQ(nextPage(695, 1390), std::nullopt);
    EXPECT_EQ(nextPage(0, 695), std::nullopt);
    // From 300 the next page snaps to 695, and going back from 700 lands on that boundary.
    EXPECT_EQ(nextPage(300, 2000), 695);
    EXPECT_EQ(previousPage(0), std::nullopt);
    EXPECT_EQ(previousPage(695), 0);
    EXPECT_EQ(previousPage(700), 695);
}

TEST(Gradient, BandsStepsAndLines) {
    EXPECT_EQ(gradientSteps(40, 10, GradientType::FullHorizontal), 32);
    EXPECT_EQ(gradientSteps(400, 10, GradientType::FullHorizontal), 100);
    EXPECT_EQ(gradientSteps(400, 200, GradientType::FullVertical), 50);

    // Equal colours: a flat fill covering the box.
    const QList<GradientBand> flat = gradientBands(0x3B89FF, 0x3B89FF, {0, 0, 40, 10}, true, 32);
    ASSERT_EQ(flat.size(), 32);
    for (const GradientBand& band : flat)
        EXPECT_EQ(band.colour, 0x3B89FFu);
    EXPECT_EQ(flat.front().box, (Box{0, 0, 2, 10}));
    EXPECT_EQ(flat.back().box.right, 40);

    // Black to red over 4 bands: 0, 64, 128, 191 (ties to even); never the end colour itself.
    const QList<GradientBand> ramp = gradientBands(0x000000, 0x0000FF, {0, 0, 10, 8}, false, 4);
    ASSERT_EQ(ramp.size(), 4);
    EXPECT_EQ(ramp[1].colour, 64u);
    EXPECT_EQ(ramp[2].colour, 128u);
    EXPECT_EQ(ramp[3].colour, 191u);
    EXPECT_EQ(ramp[1].box, (Box{0, 2, 10, 5}));
    EXPECT_EQ(ramp[3].box, (Box{0, 6, 10, 8}));
    // Zero steps still give one band.
    EXPECT_EQ(gradientBands(0, 0, {0, 0, 5, 5}, true, 0).size(), 1);
    // Rounding of the band offsets, ties to even: 2.5 -> 2, 7.5 -> 8.
    const QList<GradientBand> halves = gradientBands(0, 0, {0, 0, 10, 1}, true, 4);
    EXPECT_EQ(halves[1].box.left, 2);
    EXPECT_EQ(halves[3].box.left, 8);

    const Box r{0, 0, 100, 20};
    // Bottom takes the last 2 rows, 18 to 20; centre starts at (20 − 3) / 2 = 8.5, taken as 8;
    // vertical lines use x the same way, 49 to 51 and 98 to 100.
    EXPECT_EQ(lineBox(r, GradientType::BottomLine, Orientation::Horizontal, 2),
              (Box{0, 18, 100, 20}));
    EXPECT_EQ(lineBox(r, GradientType::CenterLine, Orientation::Horizontal, 3),
              (Box{0, 8, 100, 11}));
    EXPECT_EQ(lineBox(r, GradientType::TopLine, Orientation::Horizontal, 2), (Box{0, 0, 100, 2}));
    EXPECT_EQ(lineBox(r, GradientType::CenterLine, Orientation::Vertical, 2), (Box{49, 0, 51, 20}));
    EXPECT_EQ(lineBox(r, GradientType::BottomLine, Orientation::Vertical, 2),
              (Box{98, 0, 100, 20}));

    // A pen of 3 insets the box by 1 on each side and pens of 0 and 1 by none; true shrinks right
    // and bottom by 4.
    EXPECT_EQ(outlineBox(150, 100, 1, false), (Box{0, 0, 150, 100}));
    EXPECT_EQ(outlineBox(150, 100, 3, false), (Box{1, 1, 149, 99}));
    EXPECT_EQ(outlineBox(150, 100, 1, true), (Box{0, 0, 146, 96}));
    EXPECT_EQ(outlineBox(150, 100, 0, false), (Box{0, 0, 150, 100}));

    // The shift is the free space times 0, ½ or 1: centre gives (100 − 41) / 2 = 29.5, cut to 29,
    // and bottom 100 − 40 = 60.
    EXPECT_EQ(layoutShift(100, 40, TextLayout::Top), 0);
    EXPECT_EQ(layoutShift(100, 41, TextLayout::Center), 29);
    EXPECT_EQ(layoutShift(100, 40, TextLayout::Bottom), 60);
}

} // namespace
