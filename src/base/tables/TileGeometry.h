#pragma once

#include <QColor>
#include <QList>
#include <QRect>

#include <cstdint>

// The geometry and colours of the table tiles, as pure rules: the painting of the tile control
// follows them, and the board's settings are read into these types.
namespace tables {

// A colour as the POS stores it: 0x00BBGGRR, low byte red.
using TColor = std::uint32_t;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlack = 0x000000;
[[nodiscard]] QColor toQColor(TColor colour);
[[nodiscard]] TColor fromQColor(const QColor& colour);

// A rectangle with an exclusive right and bottom edge, as the painting rules count them.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    [[nodiscard]] int width() const { return right - left; }
    [[nodiscard]] int height() const { return bottom - top; }
    [[nodiscard]] QRect toRect() const { return {left, top, right - left, bottom - top}; }
    bool operator==(const Box&) const = default;
};

enum class GradientType { FullHorizontal, FullVertical, BottomLine, CenterLine, TopLine };
enum class GradientDirection { LeftToRight, RightToLeft };
enum class Orientation { Horizontal, Vertical };
enum class TextLayout { Top, Center, Bottom };
// The extra vertical placement of single-line text (VAlignment).
enum class VAlignment { Top, Center, Bottom };

struct GradientBand {
    Box box;
    TColor colour = 0;
    bool operator==(const GradientBand&) const = default;
};

// The bands that fill box from one colour towards the other: band i has the colour
// from + round(i x (to - from) / steps) (ties to even) and starts at round(i x size / steps),
// one pixel wider than its share (clipped to the box), so neighbours overlap. Steps 0 counts as 1.
[[nodiscard]] QList<GradientBand> gradientBands(TColor from, TColor to, const Box& box,
                                                bool horizontal, int steps);
// How many bands a label paints: a quarter of its width (height for a vertical gradient), at
// least 32.
[[nodiscard]] int gradientSteps(int width, int height, GradientType type);
// The rectangle of a gradient line inside the label's rectangle.
[[nodiscard]] Box lineBox(const Box& client, GradientType type, Orientation orientation,
                          int lineWidth);
// The tile's outline: from (x, x) to (x + w, x + h) for a pen of that width.
[[nodiscard]] Box outlineBox(int width, int height, int penWidth, bool hasBorder);
// How far wrapped text moves down so that it sits centred or at the bottom of the label.
[[nodiscard]] int layoutShift(int labelHeight, int measuredBottom, TextLayout layout);

} // namespace tables
