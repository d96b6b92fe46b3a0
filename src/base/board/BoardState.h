#pragma once

#include "board/OrderRefresh.h"
#include "board/StoreKind.h"

#include <QString>

namespace options {
class KitchenOptions;
}

// What the board is showing and doing, apart from its widgets: the kind of store, the page,
// the view, whether it scans, how many panels take orders and the last count of paid sales.
// The main window owns one and wires its widgets and timers to it.
namespace board {

inline constexpr int panelsOnBoard = 6;
inline constexpr int lastPage = 10;
// The panel that shows the order totals while that option is on.
inline constexpr int totalsPanel = 6;

// The paging keys, by their tags.
enum class PageTurn { Previous = 1, Next = 2 };

// The page after a turn; the same page at either end (1 and lastPage).
[[nodiscard]] int turnedPage(int page, PageTurn turn);

struct BoardState {
    StoreKind store = StoreKind::Prepaid;
    int page = 1;
    bool completedView = false;
    bool scanning = true;
    // Panels that take orders: 5 while panel 6 shows the order totals.
    int orderPanelCount = panelsOnBoard;
    // Paid sales of all stations at the last refresh; -1 before the first.
    qint64 paidOrderCount = -1;
};

// The statements' mode for the state: the completed view, or the store's waiting orders.
[[nodiscard]] BoardMode boardMode(const BoardState& state);

// Panel 6 shows the order totals on this refresh (never in the completed view).
[[nodiscard]] bool showsOrderTotals(const BoardState& state,
                                    const options::KitchenOptions& options);

// The refresh that the state and the options ask for. builtPanels is the number of panels the
// window has (the refresh never fills more).
[[nodiscard]] RefreshRequest refreshRequest(const BoardState& state,
                                            const options::KitchenOptions& options,
                                            const QString& businessDate, const QString& station,
                                            int builtPanels);

} // namespace board
