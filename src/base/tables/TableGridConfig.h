#pragma once

#include <QString>

#include <optional>

class TIniInfo;

// Config.Ini [TABLE SETTING]: how many tiles a row holds and how many rows a page shows.
namespace tables {

// The most tiles a row and a page's column hold: beyond, the tiles are too small to show a line.
inline constexpr int maxGridCols = 10;
inline constexpr int maxGridRows = 10;

struct TableGrid {
    int cols = 5;
    int rows = 4;
    // A key above its bound: the message to show; the grid is then 5 x 4.
    std::optional<QString> error;
    bool operator==(const TableGrid&) const = default;
};
// HorizontalCnt and VerticalCnt (defaults 5 and 4, written back when absent); when either is not
// an integer, 5 x 4. Either above maxGridCols / maxGridRows: 5 x 4 and error says so. Below 1
// gives no tiles.
[[nodiscard]] TableGrid ReadTableGrid(TIniInfo& ini);

} // namespace tables
