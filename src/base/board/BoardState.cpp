/*
 * Pure functions that turn the board's state and the kitchen options into what a refresh needs:
 * the page after a turn, the statements' mode, whether the totals panel shows, and the whole
 * RefreshRequest. None of them keeps anything, so the window can call refreshRequest on each
 * refresh with the state as it stands.
 */
#include "board/BoardState.h"

#include "options/KitchenOptions.h"

#include <algorithm>

namespace board {

// Clamps only in the direction of the turn: page 10 with Next gives min(11, 10) = 10, and page 1
// with Previous gives max(0, 1) = 1.
int turnedPage(int page, PageTurn turn) {
    switch (turn) {
    case PageTurn::Previous:
        return std::max(page - 1, 1);
    case PageTurn::Next:
        return std::min(page + 1, lastPage);
    }
    // Reached only for a turn value outside the two enumerators, such as a cast tag; the page
    // stays as it was.
    return page;
}

BoardMode boardMode(const BoardState& state) {
    if (state.completedView)
        return BoardMode::CompletedView;
    return state.store == StoreKind::Postpaid ? BoardMode::Postpaid : BoardMode::Prepaid;
}

bool showsOrderTotals(const BoardState& state, const options::KitchenOptions& options) {
    return !state.completedView && options.enabled(options::UseOrderSummary);
}

RefreshRequest refreshRequest(const BoardState& state, const options::KitchenOptions& options,
                              const QString& businessDate, const QString& station,
                              int builtPanels) {
    RefreshRequest request;
    request.mode = boardMode(state);
    request.businessDate = businessDate;
    request.station = station;
    request.postpaidStore = state.store == StoreKind::Postpaid;
    // The totals panel takes a place on every page.
    request.window = pageWindow(state.page, showsOrderTotals(state, options) ? panelsOnBoard - 1
                                                                             : panelsOnBoard);
    // The state's count is capped by the panels the window built: a state of 6 with 5 built panels
    // asks for 5.
    request.orderPanelCount = std::min(state.orderPanelCount, builtPanels);
    request.useWaitNo = options.enabled(options::UseWaitNo);
    request.useTableTag = options.enabled(options::UseTableTag);
    // New orders are counted only for a prepaid store, and only while AlertNewOrder is on.
    request.countNewOrders =
        options.enabled(options::AlertNewOrder) && state.store == StoreKind::Prepaid;
    return request;
}

} // namespace board
