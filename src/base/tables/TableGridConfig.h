#pragma once

class TIniInfo;

// Config.Ini [TABLE SETTING]: how many tiles a row holds and how many rows a page shows.
namespace tables {

struct TableGrid {
    int cols = 5;
    int rows = 4;
    bool operator==(const TableGrid&) const = default;
};
// HorizontalCnt and VerticalCnt (defaults 5 and 4, written back when absent); when either is not
// an integer, 5 x 4.
[[nodiscard]] TableGrid ReadTableGrid(TIniInfo& ini);

} // namespace tables
