#pragma once

#include "tables/TileGeometry.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The table board's rules, decided here without a window or a database.
namespace tables {

inline constexpr int gridHeight = 695;
inline constexpr int pageHeight = 695;
inline constexpr int gridWidthOnePage = 844;
inline constexpr int gridWidthScrolling = 825;
inline constexpr int tileGap = 5;
inline constexpr int waitingSlots = 8;

// Where the tiles go for a grid of cols x rows tiles per page and that many tables.
struct TableGeometry {
    int lineChars = 0;  // bytes of an item name on a tile line
    int lineLimit = 0;  // item lines of a tile before "......"
    int headHeight = 0; // height of the header band
    bool tiles = false; // false when cols or rows is below 1: no tiles
    int gridWidth = gridWidthOnePage;
    QSize tile;
    // Top-left corner of the tile at position m (1-based).
    [[nodiscard]] QPoint position(int m) const;
    int cols = 0;
};
[[nodiscard]] TableGeometry tableGeometry(int cols, int rows, int tableCount);

// Tile names and table numbers: position 7 is the tile "TableAdd0007" of table "0007".
[[nodiscard]] QString tableNumber(int position);
[[nodiscard]] QString tileName(int position);

// An item name cut to width bytes of code page 949 (never half a syllable), ".." when it was
// longer, padded with blanks to width + 2.
[[nodiscard]] QString FitItemName(const QString& name, int width);
// The first line of an occupied tile: the minutes since the guest sat down; an empty line when
// they are not known (a tag whose registration time is not a time).
[[nodiscard]] QString headerLine(int lineChars, std::optional<qint64> minutes);

struct TableItem {
    QString name;
    QString qty;
};

// Builds an occupied tile's text tag by tag, oldest tag first. The line counter runs across the
// tags; the "......" cut applies to a tag whose own order has more than lineLimit items.
class TileText final {
public:
    TileText(int lineChars, int lineLimit);
    // The first tag's minutes start the text with the header line.
    void addTag(std::optional<qint64> minutes, const QList<TableItem>& items);
    // Whether the next tag is still read.
    [[nodiscard]] bool wantsMore() const { return m_lines < m_lineLimit; }
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] std::optional<qint64> minutes() const { return m_minutes; }

private:
    int m_lineChars;
    int m_lineLimit;
    int m_lines = 0;
    QString m_text;
    bool m_started = false;
    std::optional<qint64> m_minutes;
};

// One elapsed-time band: at least minutes since the guest sat down gives these colours.
struct TimeBand {
    TColor backColor = 0xFFFF; // yellow
    TColor textColor = clBlack;
    int minutes = 0; // 0 or less: the band is unset
    bool operator==(const TimeBand&) const = default;
};
using TimeBands = std::array<TimeBand, 4>;

struct BodyColours {
    TColor back = 0;
    TColor text = 0;
    bool operator==(const BodyColours&) const = default;
};
struct BandChoice {
    // The colours last painted in the pass; nullopt: the body keeps its colours.
    std::optional<BodyColours> colours;
    int band = 0; // 1..4, the band counted; 0 none
    bool operator==(const BandChoice&) const = default;
};
// Band 4 down to band 1: an unset band paints white with red text and the pass goes on; the first
// band whose threshold the minutes reach paints its colours and is counted. Unknown minutes
// choose no band and keep the body's colours.
[[nodiscard]] BandChoice chooseBand(std::optional<qint64> minutes, const TimeBands& bands);

// The colours of a tile.
inline constexpr TColor vacantHeadColour = 0xDE5800;
inline constexpr TColor vacantBodyColour = 0xFF893B;
inline constexpr TColor occupiedColour = 0x3B3BFF;
inline constexpr TColor buildPenColour = 0xE16E22;

// Paging of the tile area: the new scroll position, or nullopt when it stays.
[[nodiscard]] std::optional<int> nextPage(int position, int scrollRange);
[[nodiscard]] std::optional<int> previousPage(int position);

} // namespace tables
