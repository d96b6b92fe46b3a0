// The order processing part of the main window: selecting a line, the item keys, completing an
// order, the completed-orders view and the totals panel.
#include "app/U_OrderMain.h"

#include "board/BoardTexts.h"
#include "board/U_FrameGrid.h"
#include "orders/OrderActions.h"
#include "orders/OrderTexts.h"
#include "platform/FlatButton.h"
#include "platform/MessageSink.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace {

using orders::statements::ItemCode;

// What each item key is called in its failure message.
QString actionWord(ItemCode code) {
    // Each ItemCode has a word. A code that matches none of them, such as a key tag cast at 334
    // that is outside the enum, gets an empty word in the message.
    switch (code) {
    case ItemCode::Cancel:
        return QStringLiteral("개별취소");
    case ItemCode::Done:
        return QStringLiteral("개별완료");
    case ItemCode::Delete:
        return QStringLiteral("삭제");
    }
    return {};
}

// Marks that an action waits for the database, for as long as it does.
class ActionGuard final {
public:
    // Sets the flag for the guard's lifetime and resets it to false when the guard is destroyed,
    // also when the database call throws. ItemButtonClick and OrderCompleteClick return at once
    // while the flag is set, so a second click cannot start a second action.
    explicit ActionGuard(bool& running)
        : m_running(running) {
        m_running = true;
    }
    ~ActionGuard() { m_running = false; }
    Q_DISABLE_COPY_MOVE(ActionGuard)

private:
    bool& m_running;
};

} // namespace

// The panel number is captured by value, so each handler acts on its own panel. The three item
// keys share one handler, and each key's tag is passed on as its ItemCode.
void TfmOrderMain::wireOrderActions(board::TFrame1& panel) {
    const int number = panel.panelNumber();
    connect(panel.DBGrid1, &QTableView::clicked, this,
            [this, number](const QModelIndex& index) { DBGridOnCellClick(number, index.row()); });
    for (platform::FlatButton* key : {panel.btnCancel, panel.btnOK, panel.btnDelete})
        connect(key, &QPushButton::clicked, this,
                [this, number, key] { ItemButtonClick(number, key->tag()); });
    connect(panel.btnAllOK, &QPushButton::clicked, this,
            [this, number] { OrderCompleteClick(number); });
}

// Clears the selected order, line and bill, and takes the highlight off every panel, so no panel
// stays marked as selected.
void TfmOrderMain::clearSelection() {
    SelSalYmd.clear();
    SelSalSeq.clear();
    SelProdCd.clear();
    SelBillText.clear();
    for (board::TFrame1* panel : std::as_const(m_orderPanels))
        panel->clearHighlight();
}

void TfmOrderMain::DBGridOnCellClick(int panelNumber, int row) {
    board::TFrame1* panel = orderPanel(panelNumber);
    if (!panel)
        return;
    // Stopped (always so in the completed view): nothing is selected or highlighted.
    if (!m_state.scanning || m_state.completedView) {
        clearSelection();
        return;
    }
    // A valid click pauses the data refresh so that the selection is not redrawn away; TimerWait
    // is started at the end.
    TimerData->stop();
    setStatus(orders::texts::scanPaused, Qt::red);

    // The order key is split at the comma: the first part is the sales date, the second the
    // sequence. A missing part comes out empty and ends the click below. A panel with no key skips
    // this block, so the previous selection values are kept while the panel is still highlighted.
    if (!panel->orderKey().isEmpty()) {
        const QStringList key = panel->orderKey().split(u',');
        SelSalYmd = key.value(0);
        SelSalSeq = key.value(1);
        SelProdCd = panel->lines().fieldText(row, u"PROD_CD");
        if (m_state.store == board::StoreKind::Postpaid)
            SelTblSalSeq = panel->lines().fieldText(row, u"Tbl_Sal_Seq");
        // A line without its key: the refresh stays paused, the highlight where it was.
        if (SelSalYmd.trimmed().isEmpty() || SelSalSeq.trimmed().isEmpty() ||
            SelProdCd.trimmed().isEmpty())
            return;
    }
    // The panel highlighted before loses its highlight before the new one is marked.
    if (m_selectedPanel > 0) {
        if (board::TFrame1* previous = orderPanel(m_selectedPanel))
            previous->setPicture(m_skinImages.frameBase0);
    }
    m_selectedPanel = panelNumber;
    // With the order summary on, a click on the totals panel selects no panel and no bill, and
    // nothing is highlighted.
    if (m_kitchenOptions.enabled(options::UseOrderSummary) &&
        m_selectedPanel == board::totalsPanel) {
        SelBillText.clear();
        m_selectedPanel = 0;
    } else {
        SelBillText = panel->EdBillNo->text();
        panel->setPicture(m_skinImages.frameBase1);
    }
    TimerWait->start();
}

// The board is refreshed and TimerWait is stopped. The data timer resumes only if scanning is on,
// so a stopped board stays stopped.
void TfmOrderMain::refreshAfterAction() {
    OrderWaitDataShow();
    TimerWait->stop();
    if (m_state.scanning)
        TimerData->start();
}

void TfmOrderMain::ItemButtonClick(int /*panelNumber*/, int code) {
    if (m_state.completedView || m_actionRunning)
        return;
    // A key pressed without a complete selected line does nothing.
    if (SelSalYmd.trimmed().isEmpty() || SelSalSeq.trimmed().isEmpty() ||
        SelProdCd.trimmed().isEmpty())
        return;
    const auto item = static_cast<ItemCode>(code);
    const orders::ItemAction action{
        .code = item,
        .salYmd = SelSalYmd,
        .salSeq = SelSalSeq,
        .lineFilter = orders::statements::lineFilter(item, m_state.store, SelProdCd, SelTblSalSeq)};

    orders::ItemActionResult result;
    {
        // The guard's scope ends before the result is handled, so the flag is already clear while
        // the messages below are up.
        const ActionGuard running(m_actionRunning);
        result = db::orNoAnswer(ZConnection.run([action](db::Connection& connection) {
            return orders::runItemAction(connection, action);
        }));
    }
    if (result.error) {
        // The selection stays and the refresh stays paused, so that the cook can try again.
        m_messages.warning(u"[ERROR] " + actionWord(item) + u' ' + *result.error);
        return;
    }
    if (result.rowsChanged == 0) {
        // Another station got there first: the panel was a refresh old.
        m_messages.information((item == ItemCode::Delete ? orders::texts::orderAlreadyDone
                                                         : orders::texts::linesAlreadyDone)
                                   .toString());
        clearSelection();
        refreshAfterAction();
        return;
    }
    // Tickets for the completed lines are queued (mode 2, restricted by the same line filter)
    // before clearSelection empties SelSalYmd and SelSalSeq. The print timer starts only after the
    // refresh, so the print run follows the redrawn board.
    const bool printing =
        item == ItemCode::Done && m_kitchenOptions.enabled(options::PrintOnFinish);
    if (printing)
        MakeFinishTickets(2, SelSalYmd, SelSalSeq, action.lineFilter);
    // A deleted order counts as one fewer paid order for the new-order alert.
    if (item == ItemCode::Delete && m_kitchenOptions.enabled(options::AlertNewOrder))
        --m_state.paidOrderCount;
    clearSelection();
    refreshAfterAction();
    if (printing)
        TimerPrint->start();
}

void TfmOrderMain::OrderCompleteClick(int panelNumber) {
    if (m_state.completedView || m_actionRunning)
        return;
    board::TFrame1* panel = orderPanel(panelNumber);
    if (!panel || panel->orderKey().isEmpty())
        return;
    TimerData->stop();
    const QStringList key = panel->orderKey().split(u',');
    SelSalYmd = key.value(0);
    SelSalSeq = key.value(1);
    SelBillText = panel->EdBillNo->text();

    const bool printing = m_kitchenOptions.enabled(options::PrintOnFinish);
    // Before any mark changes: lines done one by one already had their tickets.
    if (printing)
        MakeFinishTickets(4, SelSalYmd, SelSalSeq, QString());

    orders::CompletionResult result;
    {
        const ActionGuard running(m_actionRunning);
        const orders::Completion completion{
            .salYmd = SelSalYmd, .salSeq = SelSalSeq, .station = stationName()};
        result = db::orNoAnswer(ZConnection.run([completion](db::Connection& connection) {
            return orders::completeOrder(connection, completion);
        }));
    }
    // A history error is only a warning: the completion itself may still have succeeded and is
    // judged by result.error below.
    if (result.historyError)
        m_messages.warning(orders::texts::historyFailed + *result.historyError);
    // On failure the selection is kept and the board is not refreshed; only the timers are reset,
    // as in refreshAfterAction.
    if (result.error) {
        // Nothing was written: the tickets of this completion never print.
        if (printing)
            DropQueuedTickets();
        m_messages.warning(orders::texts::completionFailed + *result.error);
        TimerWait->stop();
        if (m_state.scanning)
            TimerData->start();
        return;
    }
    if (result.rowsChanged == 0) {
        // Another station completed or deleted the order first: its tickets never print.
        if (printing)
            DropQueuedTickets();
        m_messages.information(orders::texts::orderAlreadyDone.toString());
        clearSelection();
        refreshAfterAction();
        return;
    }
    clearSelection();
    if (m_kitchenOptions.enabled(options::AlertNewOrder))
        --m_state.paidOrderCount;
    refreshAfterAction();
    if (printing)
        TimerPrint->start();
}

// Each press toggles between the live board and the completed-orders view. It is ignored while an
// action waits for the database.
void TfmOrderMain::btnFinishClick() {
    if (m_actionRunning)
        return;
    const bool postpaid = m_state.store == board::StoreKind::Postpaid;
    if (!m_state.completedView) {
        // In the completed view all panels are used and laid out like panel 1, and scanning is
        // stopped.
        m_state.orderPanelCount = board::panelsOnBoard;
        board::TFrame1* first = orderPanel(1);
        for (board::TFrame1* panel : std::as_const(m_orderPanels))
            panel->layAsCompleted(*first, m_skinImages.frameType2);
        setScanning(false);
        Panel->setText(orders::texts::completedTitle.toString());
        lbTitle->setText(Panel->text());
        m_state.completedView = true;
        OrderWaitDataShow();
        return;
    }
    for (board::TFrame1* panel : std::as_const(m_orderPanels))
        panel->layAsBoard(postpaid, m_skinImages.frameBase0);
    // Going back, the scan caption and m_state.scanning are set directly, so the board always
    // returns scanning, whatever it was doing before the view opened.
    btnStop->setText(board::texts::scanOnCaption.toString());
    m_state.scanning = true;
    Panel->setText(orders::texts::boardTitle.toString());
    lbTitle->setText(Panel->text());
    m_state.completedView = false;
    // The options decide panel 6 again (the totals panel) and the captions.
    LoadKitchenOptions();
    OrderWaitDataShow();
    TimerData->start();
}

// The totals are read asynchronously. The generation passed in is compared when the answer
// arrives, so a result from an older refresh is dropped.
void TfmOrderMain::ShowOrderTotals(quint64 generation) {
    board::TFrame1* totals = orderPanel(board::totalsPanel);
    if (!totals)
        return;
    ZConnection.post(
        [date = m_businessDate, store = m_state.store,
         station = stationName()](db::Connection& connection) {
            return orders::readOrderTotals(connection, date, store, station);
        },
        [this, generation, totals](std::optional<orders::TotalsRead> read) {
            // A newer refresh, or the panel is no longer the totals panel.
            if (generation != m_refreshGeneration ||
                !board::showsOrderTotals(m_state, m_kitchenOptions))
                return;
            if (!read)
                return; // the order refresh behind it reports the outage
            if (read->error) {
                m_messages.warning(orders::texts::totalsFailed + read->error->trimmed());
                return;
            }
            totals->showTotals(read->lines);
        });
}
