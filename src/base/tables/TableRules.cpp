/*
 * Computes the board's layout, texts, colours and paging with no window or database. tableGeometry
 * sizes the tiles from the grid. TileText builds an occupied tile's lines through headerLine and
 * FitItemName. chooseBand picks a tile's colours from its minutes. nextPage and previousPage step
 * the scroll position by pageHeight.
 */
#include "tables/TableRules.h"

#include "platform/Cp949.h"

namespace tables {

QPoint TableGeometry::position(int m) const {
    // Positions run row by row from 1. With 5 columns and a 162 x 167 tile, position 7 is column
    // 1, row 1, at (172, 177).
    return {((m - 1) % cols) * (tile.width() + tileGap) + tileGap,
            ((m - 1) / cols) * (tile.height() + tileGap) + tileGap};
}

TableGeometry tableGeometry(int cols, int rows, int tableCount) {
    TableGeometry g;
    // The line width and line count depend only on the counts, so they are set even when no tiles
    // follow.
    g.lineChars = cols <= 3 ? 25 : cols == 4 ? 17 : cols == 5 ? 12 : cols == 6 ? 9 : 7;
    g.lineLimit = rows <= 3 ? 10 : rows == 4 ? 6 : rows == 5 ? 5 : 3;
    g.headHeight = rows <= 3 ? 25 : 20;
    if (cols < 1 || rows < 1)
        return g;
    g.tiles = true;
    g.cols = cols;
    // More tables than one page holds switches to the narrower width; for example, 5 x 4 with 21
    // tables gives tiles (825 - 30) / 5 = 159 wide.
    if (cols * rows < tableCount)
        g.gridWidth = gridWidthScrolling;
    g.tile = QSize((g.gridWidth - (cols + 1) * tileGap) / cols,
                   (gridHeight - (rows + 1) * tileGap) / rows);
    // The header band is never taller than the tile itself.
    if (g.headHeight > g.tile.height())
        g.headHeight = g.tile.height();
    return g;
}

QString tableNumber(int position) {
    return QStringLiteral("%1").arg(position, 4, 10, QChar(u'0'));
}
QString tileName(int position) {
    return QStringLiteral("TableAdd") + tableNumber(position);
}

QString FitItemName(const QString& name, int width) {
    const QByteArray bytes = platform::cp949::encode(name);
    const QByteArray head = bytes.left(width);
    // Counts the bytes with the high bit set in the cut. An odd count means the cut ended inside a
    // two-byte character, so one byte less is kept. For example, width 5 over three two-byte
    // syllables holds 5 high bytes, so 4 bytes (two syllables) are decoded.
    int high = 0;
    for (const char byte : head)
        if (static_cast<unsigned char>(byte) & 0x80)
            ++high;
    QString fitted = platform::cp949::decode(high % 2 ? bytes.left(width - 1) : head);
    // ".." is added only when the name was longer than width bytes.
    if (bytes.size() > width)
        fitted += QStringLiteral("..");
    // Padding counts characters, as the format does with its byte string.
    const qsizetype shown = platform::cp949::encode(fitted).size();
    // Shorter results are padded up to width + 2 bytes; for example, "ABC" at width 12 gets 11
    // blanks.
    if (shown < width + 2)
        fitted += QString(width + 2 - shown, u' ');
    return fitted;
}

QString headerLine(int lineChars, std::optional<qint64> minutes) {
    if (!minutes)
        return QStringLiteral("\r\n");
    const QString m = QString::number(*minutes) + QStringLiteral("분");
    // The indent before the minutes narrows with the line width.
    if (lineChars >= 25)
        return QStringLiteral("         == ") + m + QStringLiteral(" ==\r\n");
    if (lineChars >= 17)
        return QStringLiteral("      == ") + m + QStringLiteral(" ==\r\n");
    if (lineChars >= 12)
        return QStringLiteral("   == ") + m + QStringLiteral(" ==\r\n");
    return QStringLiteral(" = ") + m + QStringLiteral(" =\r\n");
}

TileText::TileText(int lineChars, int lineLimit)
    : m_lineChars(lineChars)
    , m_lineLimit(lineLimit) {}

void TileText::addTag(std::optional<qint64> minutes, const QList<TableItem>& items) {
    // Only the first tag writes the header and sets the minutes.
    if (!m_started) {
        m_started = true;
        m_minutes = minutes;
        m_text = headerLine(m_lineChars, minutes);
    }
    for (const TableItem& item : items) {
        ++m_lines;
        m_text +=
            QStringLiteral("\r\n") + FitItemName(item.name, m_lineChars) + u'[' + item.qty + u']';
        if (m_lines == m_lineLimit && items.size() > m_lineLimit) {
            m_text += QStringLiteral("\r\n......");
            break;
        }
    }
}

BandChoice chooseBand(std::optional<qint64> minutes, const TimeBands& bands) {
    BandChoice choice;
    if (!minutes)
        return choice;
    // Going from band 4 down lets the highest threshold reached win; for example, bands 10, 20,
    // 30, 40 and 25 minutes give band 2.
    for (int n = 4; n >= 1; --n) {
        const TimeBand& band = bands[static_cast<std::size_t>(n - 1)];
        // An unset band sets white on red but the search goes on. If no set band is reached
        // afterwards, those colours stay with band 0.
        if (band.minutes <= 0) {
            choice.colours = BodyColours{clWhite, clRed};
            continue;
        }
        if (*minutes >= band.minutes) {
            choice.colours = BodyColours{band.backColor, band.textColor};
            choice.band = n;
            break;
        }
    }
    return choice;
}

std::optional<int> nextPage(int position, int scrollRange) {
    // Steps to the next multiple of pageHeight while position is more than a page plus one from
    // the end; for example, range 2000 and position 700 give 1390.
    if (position < scrollRange - pageHeight - 1)
        return pageHeight * (position / pageHeight + 1);
    return std::nullopt;
}

std::optional<int> previousPage(int position) {
    // The minus one takes a position on a page boundary back a whole page: 700 goes to 695, and
    // 695 goes to 0.
    if (position > 0)
        return pageHeight * ((position - 1) / pageHeight);
    return std::nullopt;
}

} // namespace tables
