/*
 * Converts between the POS's packed colour (low byte red, then green, then blue) and QColor, and
 * computes the painting geometry of a tile: the overlapping bands of a gradient, the rectangle of
 * a gradient line, the outline and the downward shift of wrapped text. The functions share no
 * state. The painter gets a band count from gradientSteps, passes it to gradientBands and fills
 * each returned box with its colour.
 */
#include "tables/TileGeometry.h"

#include <algorithm>
#include <cmath>

namespace tables {

namespace {

int redOf(TColor c) {
    return static_cast<int>(c & 0xFF);
}
int greenOf(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
int blueOf(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

} // namespace

QColor toQColor(TColor colour) {
    return {redOf(colour), greenOf(colour), blueOf(colour)};
}

TColor fromQColor(const QColor& colour) {
    return static_cast<TColor>(colour.red()) | (static_cast<TColor>(colour.green()) << 8) |
           (static_cast<TColor>(colour.blue()) << 16);
}

QList<GradientBand> gradientBands(TColor from, TColor to, const Box& box, bool horizontal,
                                  int steps) {
    if (steps == 0)
        steps = 1;
    // Each increment is kept fractional and rounded once per band, so errors do not add up: from
    // red 0 to 255 in 32 steps, stepR is 7.96875 and band 1 gets red 8.
    const double stepR = (redOf(to) - redOf(from)) / double(steps);
    const double stepG = (greenOf(to) - greenOf(from)) / double(steps);
    const double stepB = (blueOf(to) - blueOf(from)) / double(steps);
    const double size = (horizontal ? box.width() : box.height()) / double(steps);
    QList<GradientBand> bands;
    bands.reserve(steps);
    for (int i = 0; i < steps; ++i) {
        // nearbyint rounds ties to even in the default rounding mode.
        const auto r = redOf(from) + static_cast<int>(std::nearbyint(i * stepR));
        const auto g = greenOf(from) + static_cast<int>(std::nearbyint(i * stepG));
        const auto b = blueOf(from) + static_cast<int>(std::nearbyint(i * stepB));
        // For a box 100 wide and 32 steps, size is 3.125, so band 1 starts at 3 and spans 4 pixels
        // and band 2 starts at 6: each band covers the first pixel of the next.
        const int offset = static_cast<int>(std::nearbyint(i * size));
        const int extent = static_cast<int>(std::trunc(size)) + 1;
        GradientBand band;
        band.colour = static_cast<TColor>(r + g * 256 + b * 65536);
        if (horizontal)
            band.box = {box.left + offset, box.top, std::min(box.left + offset + extent, box.right),
                        box.bottom};
        else
            band.box = {box.left, box.top + offset, box.right,
                        std::min(box.top + offset + extent, box.bottom)};
        bands.append(band);
    }
    return bands;
}

int gradientSteps(int width, int height, GradientType type) {
    // A label 200 wide gets 50 bands; one 100 wide would get 25 and is raised to 32.
    const int steps = (type == GradientType::FullVertical ? height : width) / 4;
    return std::max(steps, 32);
}

// FullHorizontal and FullVertical match no branch and keep the whole client box; in vertical
// orientation BottomLine takes the right edge and TopLine the left.
Box lineBox(const Box& client, GradientType type, Orientation orientation, int lineWidth) {
    Box line = client;
    if (orientation == Orientation::Horizontal) {
        if (type == GradientType::BottomLine) {
            line.top = client.bottom - lineWidth;
        } else if (type == GradientType::CenterLine) {
            // For a client 21 high and a 4-pixel line, top is 8 and bottom 12, so integer division
            // leaves the odd pixel below the line.
            line.top = client.top + (client.height() - lineWidth) / 2;
            line.bottom = line.top + lineWidth;
        } else if (type == GradientType::TopLine) {
            line.bottom = client.top + lineWidth;
        }
    } else {
        if (type == GradientType::BottomLine) {
            line.left = client.right - lineWidth;
        } else if (type == GradientType::CenterLine) {
            line.left = client.left + (client.width() - lineWidth) / 2;
            line.right = line.left + lineWidth;
        } else if (type == GradientType::TopLine) {
            line.right = client.left + lineWidth;
        }
    }
    return line;
}

Box outlineBox(int width, int height, int penWidth, bool hasBorder) {
    // For width 100, height 50, pen 2 and a border, x is 1, w 95 and h 45, giving (1, 1, 96, 46).
    const int x = penWidth / 2;
    int w = width - penWidth + 1;
    int h = height - penWidth + 1;
    if (hasBorder) {
        w -= 4;
        h -= 4;
    }
    if (penWidth == 0) {
        w -= 1;
        h -= 1;
    }
    return {x, x, x + w, x + h};
}

int layoutShift(int labelHeight, int measuredBottom, TextLayout layout) {
    switch (layout) {
    case TextLayout::Top:
        return 0;
    case TextLayout::Center:
        // For a label 40 high whose text ends at 20, Center shifts by 10 and Bottom by 20; text
        // taller than the label gives a negative shift.
        return (labelHeight - measuredBottom) / 2;
    case TextLayout::Bottom:
        return labelHeight - measuredBottom;
    }
    return 0;
}

} // namespace tables
