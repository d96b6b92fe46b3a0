/*
 * Derives the board's panel layout from the kitchen options and the store kind: the number of
 * order panels, the totals panel, and the captions of the number and receipt boxes.
 */
#include "board/PanelLayout.h"

#include "board/BoardState.h"
#include "options/KitchenOptions.h"

namespace board {

PanelLayout panelLayout(const options::KitchenOptions& options, StoreKind store) {
    PanelLayout layout;
    layout.totalsPanel = options.enabled(options::UseOrderSummary);
    layout.orderPanelCount = layout.totalsPanel ? totalsPanel - 1 : panelsOnBoard;
    const bool waitNo = options.enabled(options::UseWaitNo);
    const bool tableTag = options.enabled(options::UseTableTag);
    // Either the wait-number or the table-tag option gives the number box the wait-number caption;
    // with neither it shows the order-number one.
    layout.numberCaption =
        waitNo || tableTag ? QStringLiteral("대기번호") : QStringLiteral("주문번호");
    layout.billCaption = tableTag || store == StoreKind::Postpaid ? QStringLiteral("테이블")
                                                                  : QStringLiteral("영수증");
    return layout;
}

} // namespace board
