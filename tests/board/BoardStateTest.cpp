/*
 * Tests the board's rules alone: page turning, the refresh request a state and option set give,
 * the store kind read from an order type, the panel layout, and how refresh failures are told
 * apart. withOptions turns only the listed option indices on, so each case table states just which
 * options are on. Each case is checked against the request's fields one by one, with the business
 * date and station passed straight through.
 */
#include "board/BoardState.h"
#include "board/BoardTexts.h"
#include "board/PanelLayout.h"
#include "board/RefreshHealth.h"
#include "options/KitchenOptions.h"

#include <gtest/gtest.h>

// The board's rules without a window or a database: paging, the refresh each state asks for,
// and the panel layout each option set gives.
namespace {

using namespace Qt::Literals::StringLiterals;
using board::BoardMode;
using board::PageTurn;
using board::StoreKind;

// An empty list leaves every option as a default KitchenOptions has it; that is the "no options"
// case in the tables.
options::KitchenOptions withOptions(std::initializer_list<int> on) {
    options::KitchenOptions options;
    for (int idx : on)
        options[idx].Enabled = true;
    return options;
}

// The page is held to 1..10: a turn past either end leaves it there, and any other turn moves it
// by one.
TEST(BoardState, PagesTurnWithinOneToTen) {
    const struct {
        int page;
        PageTurn turn;
        int turned;
    } cases[] = {
        {1, PageTurn::Previous, 1}, {2, PageTurn::Previous, 1}, {1, PageTurn::Next, 2},
        {9, PageTurn::Next, 10},    {10, PageTurn::Next, 10},   {10, PageTurn::Previous, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board::turnedPage(c.page, c.turn), c.turned) << c.page;
}

TEST(BoardState, TheRefreshRequestFollowsTheStoreTheViewAndTheOptions) {
    const struct {
        const char* name;
        StoreKind store;
        bool completedView;
        std::initializer_list<int> options;
        BoardMode mode;
        // Rows are one-based. With six order panels, page 2 shows rows 7 to 12; when the totals
        // panel takes one place, five orders per page give rows 6 to 10.
        board::PageWindow window; // on page 2
        bool countNewOrders;
    } cases[] = {
        {"prepaid", StoreKind::Prepaid, false, {}, BoardMode::Prepaid, {7, 12}, false},
        {"postpaid", StoreKind::Postpaid, false, {}, BoardMode::Postpaid, {7, 12}, false},
        {"completed", StoreKind::Postpaid, true, {}, BoardMode::CompletedView, {7, 12}, false},
        {"totals take a place",
         StoreKind::Prepaid,
         false,
         {options::UseOrderSummary},
         BoardMode::Prepaid,
         {6, 10},
         false},
        {"no totals panel in the completed view",
         StoreKind::Prepaid,
         true,
         {options::UseOrderSummary},
         BoardMode::CompletedView,
         {7, 12},
         false},
        {"alert in a prepaid store",
         StoreKind::Prepaid,
         false,
         {options::AlertNewOrder},
         BoardMode::Prepaid,
         {7, 12},
         true},
        {"no alert in a postpaid store",
         StoreKind::Postpaid,
         false,
         {options::AlertNewOrder},
         BoardMode::Postpaid,
         {7, 12},
         false},
        {"alert counted in the completed view too",
         StoreKind::Prepaid,
         true,
         {options::AlertNewOrder},
         BoardMode::CompletedView,
         {7, 12},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board::BoardState state;
        state.store = c.store;
        state.completedView = c.completedView;
        // Every case is asked on page 2 with six panels on the screen, so the windows in the table
        // differ only by the panels that take orders.
        state.page = 2;
        const options::KitchenOptions options = withOptions(c.options);
        const board::RefreshRequest request =
            board::refreshRequest(state, options, u"20261212"_s, u"KITCHEN1"_s, 6);
        EXPECT_EQ(request.mode, c.mode);
        EXPECT_EQ(request.window.firstRow, c.window.firstRow);
        EXPECT_EQ(request.window.lastRow, c.window.lastRow);
        EXPECT_EQ(request.countNewOrders, c.countNewOrders);
        EXPECT_EQ(request.postpaidStore, c.store == StoreKind::Postpaid);
        // Totals are expected exactly when the view is not the completed one and UseOrderSummary
        // is on, so they also drop out of the completed view's window.
        EXPECT_EQ(board::showsOrderTotals(state, options),
                  !c.completedView && options.enabled(options::UseOrderSummary));
        EXPECT_EQ(request.businessDate, u"20261212"_s);
        EXPECT_EQ(request.station, u"KITCHEN1"_s);
    }
}

// The request's panel count is the smaller of the state's count and the panels that exist. Traced:
// the default state gives 6 with 6 panels and 2 with 2, and a state of 5 with 6 panels gives 5.
TEST(BoardState, TheRefreshFillsNoMorePanelsThanTakeOrdersOrExist) {
    board::BoardState state;
    const options::KitchenOptions options = withOptions({options::UseWaitNo, options::UseTableTag});
    EXPECT_EQ(board::refreshRequest(state, options, {}, {}, 6).orderPanelCount, 6);
    EXPECT_EQ(board::refreshRequest(state, options, {}, {}, 2).orderPanelCount, 2);
    state.orderPanelCount = 5;
    const board::RefreshRequest request = board::refreshRequest(state, options, {}, {}, 6);
    EXPECT_EQ(request.orderPanelCount, 5);
    EXPECT_TRUE(request.useWaitNo);
    EXPECT_TRUE(request.useTableTag);
}

// Only the exact text "1" is postpaid, so "01", "2", "0" and an empty text are all prepaid;
// orderTypeText maps back to "1" and "0".
TEST(StoreKind, OnlyOneMeansPostpaid) {
    for (const QString& text : {u"0"_s, u""_s, u"2"_s, u"01"_s})
        EXPECT_EQ(board::storeKindFromOrderType(text), StoreKind::Prepaid) << text.toStdString();
    EXPECT_EQ(board::storeKindFromOrderType(u"1"), StoreKind::Postpaid);
    EXPECT_EQ(board::orderTypeText(StoreKind::Postpaid), u"1");
    EXPECT_EQ(board::orderTypeText(StoreKind::Prepaid), u"0");
}

// In these cases, UseOrderSummary alone cuts the panels to 5 and turns the totals panel on.
// UseWaitNo or UseTableTag switches the number caption, and a postpaid store or UseTableTag
// switches the bill caption. AlertNewOrder and PrintOnFinish change nothing here.
TEST(PanelLayout, TheOptionsChooseThePanelCountAndTheCaptions) {
    const struct {
        std::initializer_list<int> options;
        StoreKind store;
        board::PanelLayout layout;
    } cases[] = {
        {{}, StoreKind::Prepaid, {6, false, u"주문번호"_s, u"영수증"_s}},
        {{}, StoreKind::Postpaid, {6, false, u"주문번호"_s, u"테이블"_s}},
        {{options::UseOrderSummary}, StoreKind::Prepaid, {5, true, u"주문번호"_s, u"영수증"_s}},
        {{options::UseWaitNo}, StoreKind::Prepaid, {6, false, u"대기번호"_s, u"영수증"_s}},
        {{options::UseTableTag}, StoreKind::Prepaid, {6, false, u"대기번호"_s, u"테이블"_s}},
        {{options::UseWaitNo}, StoreKind::Postpaid, {6, false, u"대기번호"_s, u"테이블"_s}},
        {{options::AlertNewOrder}, StoreKind::Prepaid, {6, false, u"주문번호"_s, u"영수증"_s}},
        {{options::PrintOnFinish}, StoreKind::Prepaid, {6, false, u"주문번호"_s, u"영수증"_s}},
        {{options::UseOrderSummary, options::UseWaitNo, options::UseTableTag},
         StoreKind::Postpaid,
         {5, true, u"대기번호"_s, u"테이블"_s}},
    };
    for (const auto& c : cases) {
        const board::PanelLayout layout = board::panelLayout(withOptions(c.options), c.store);
        EXPECT_EQ(layout, c.layout)
            << layout.orderPanelCount << ' ' << layout.numberCaption.toStdString() << ' '
            << layout.billCaption.toStdString();
    }
}

// A refused statement is its own trouble: the board says it cannot read, not that it
// reconnects; each change of trouble asks for one box, a repeat does not.
TEST(RefreshHealth, RefusalsAreToldApartFromOutages) {
    using Trouble = board::RefreshHealth::Trouble;
    using db::FailureKind;
    // The steps run in order against one health object. A box is due only when the trouble
    // changes: a repeated refusal gets none, and NoAnswer after ConnectionLost stays Reconnecting
    // and gets none. A refusal after an outage gets a box again.
    const struct {
        FailureKind kind;
        bool box;
        Trouble trouble;
    } steps[] = {
        {FailureKind::Refused, true, Trouble::Refused},
        {FailureKind::Refused, false, Trouble::Refused},
        {FailureKind::ConnectionLost, true, Trouble::Reconnecting},
        {FailureKind::NoAnswer, false, Trouble::Reconnecting},
        {FailureKind::Refused, true, Trouble::Refused},
    };
    board::RefreshHealth health;
    for (const auto& step : steps) {
        EXPECT_EQ(health.failed(step.kind), step.box);
        EXPECT_EQ(health.trouble(), step.trouble);
    }
    // After the failures, a success returns true. Each trouble's status is its text, a newline,
    // the time as hh:mm:ss and the as-of text, so 18:41:12 appears as written.
    const QDateTime at(QDate(2026, 12, 12), QTime(18, 41, 12));
    EXPECT_TRUE(health.succeeded(at));
    EXPECT_EQ(board::troubleStatus(Trouble::Refused, at),
              board::texts::statusRefused + u"\n18:41:12 "_s + board::texts::statusAsOf);
    EXPECT_EQ(board::troubleStatus(Trouble::Reconnecting, at),
              board::texts::statusReconnecting + u"\n18:41:12 "_s + board::texts::statusAsOf);
}

} // namespace
