#pragma once

#include "board/StoreKind.h"

#include <QString>
#include <QStringView>

#include <optional>

// The statements of the kitchen's actions on an order, joined from their fixed pieces. Pure
// functions: the tests compare them with their pieces and run them.
namespace orders::statements {

// What an item key marks on the lines of the order (os_order.bill_no).
enum class ItemCode { Cancel = 1, Done = 2, Delete = 3 };

// The lines an item action reaches: the touched product's lines of the touched batch in a
// postpaid store, its normal lines (no return) in a prepaid store; every line for a delete.
QString lineFilter(ItemCode code, board::StoreKind store, QStringView prodCd,
                   QStringView tblSalSeq);
// Marks the lines of the order that the filter leaves with the code. An item key (cancel,
// done) marks only lines not completed ('4') of an order that still waits (buff_sw '0'), so
// that a panel a refresh old never overwrites what another station did since. A delete marks
// every line: it runs only after closeOrder closed the waiting order in the same transaction.
QString markLines(ItemCode code, QStringView salYmd, QStringView salSeq, QStringView lineFilter);
// Closes the order for the kitchen (buff_sw 2) when it still waits: it leaves the board. No row
// changes when another station completed or deleted it first.
QString closeOrder(QStringView salYmd, QStringView salSeq);
// Marks every line of the order completed ('4').
QString completeLines(QStringView salYmd, QStringView salSeq);

// The kitchen history of a completed order's main lines, in two statements that give the rows
// of the POS's merge on every server version: first the rows already there are stamped (a row
// is stamped when a marked line of its batch exists), then every line without a row of its
// batch, and every line still blank, is copied with the completion time. A merge whose source
// lines match one history row several times is refused by newer servers; these never do that.
// A line whose bill_no is NULL never matches in the merge: it is copied as a blank one is.
// `at` is the completion's one time as a statement piece (a quoted time); the server's clock
// when empty.
QString stampLineHistory(QStringView salYmd, QStringView salSeq, QStringView at = {});
QString insertLineHistory(QStringView salYmd, QStringView salSeq, QStringView station,
                          QStringView at = {});
// The kitchen history of the order's set-menu components, in two statements that give the
// rows of the POS's merge: a component's rows are stamped, then every component without a row
// is copied. Each stamped row has a completion time (K_Upd_Dt) and a copied one has none, so the
// copy looks for stamped rows only: identical components in one order each get a row of their
// own whether or not the server lets a statement see the rows it inserted itself (2.5 does,
// 3 and later do not), and a second completion stamps them without a merge's refusal of two
// source rows that match one target row.
QString stampSetHistory(QStringView salYmd, QStringView salSeq, QStringView at = {});
QString insertSetHistory(QStringView salYmd, QStringView salSeq, QStringView station,
                         QStringView at = {});

// What a completion changes, read before and after it (the recall's journal), and the recall's
// writes. The kitchen history has no key, and the POS's completion writes no line number into
// the main lines' history: its rows are named in groups, by the sale, the batch, the terminal
// (Pos_No), the station and the row's K_Reg_Dt (a component's also by its line and click, which
// the POS writes there), and the recall counts the rows of each group. Every restoring write
// names the value the completion left, so that it changes nothing when the POS changed the row
// since.
QString saleHeader(QStringView salYmd, QStringView salSeq);
QString saleLines(QStringView salYmd, QStringView salSeq);
// The history rows of the sale, main lines or set components, with the columns of their group
// (seq_no and click_no blank for the main lines).
QString saleHistory(bool setComponents, QStringView salYmd, QStringView salSeq);
QString reopenOrder(QStringView salYmd, QStringView salSeq, QStringView buffSwBefore);
// Gives lines of the sale with this batch and line number, completed ('4'), their bill_no back:
// all of them, or the first `rows` of them (identical lines of a POS without a key on its lines
// that held different marks before).
QString restoreLines(QStringView salYmd, QStringView salSeq, QStringView tblSalSeq,
                     QStringView seqNo, QStringView billNoBefore, std::optional<int> rows = {});
// The rows of one completion's history of one batch, terminal and station.
struct HistoryGroup {
    QString tblSalSeq;
    std::optional<QString> posNo; // none: not named (a journal entry that did not keep it)
    QString seqNo;                // set components only
    QString clickNo;              // set components only
    QString kpcName;
    QString kRegDt;
    friend bool operator==(const HistoryGroup&, const HistoryGroup&) = default;
};
// Removes the group's rows that the completion wrote: still unstamped and not sent on.
QString deleteHistoryRows(bool setComponents, QStringView salYmd, QStringView salSeq,
                          const HistoryGroup& group);
// Gives the group's rows that the completion stamped (K_Upd_Dt = at) their earlier stamp and
// Send_Yn back: all of them, or the first `rows` of them (a group whose rows held different
// stamps before).
QString unstampHistoryRows(bool setComponents, QStringView salYmd, QStringView salSeq,
                           const HistoryGroup& group, QStringView at, QStringView kUpdDtBefore,
                           QStringView sendYnBefore, std::optional<int> rows = {});

// The totals of open items of the day for panel 6: per product, the portions still to make.
// planIndex: the POS's index of the day's lines by mark (the start-up check's finding), named in
// the statement's plan so that the server reads the untouched lines only, whatever other indexes
// by day the POS has and whatever their statistics; none leaves the plan to the server.
QString orderTotals(QStringView businessDate, board::StoreKind store, QStringView station,
                    const std::optional<QString>& planIndex = std::nullopt);

} // namespace orders::statements
