#pragma once

#include "app/BusinessDate.h"
#include "board/OrderRefresh.h"
#include "board/StoreKind.h"
#include "db/ResultSet.h"
#include "devices/FinishTickets.h"
#include "options/KitchenOptions.h"
#include "options/OptionSave.h"
#include "orders/OrderActions.h"
#include "pos/PosError.h"
#include "tables/TableBoardData.h"
#include "tables/TableSetupStatements.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace db {
class Worker;
}

// The board's work on the POS database as named operations. Each runs on the database thread
// (db::Worker) and answers on the caller's thread, once, with its value or a PosError. Callers
// build no SQL and never see the connection; an answer never arrives after the gateway is gone.
namespace pos {

template <typename T> using Reply = std::function<void(Answer<T>)>;

struct Completed {
    Written written;
    // The history could not be written; the order was completed all the same.
    std::optional<QString> historyError;
    // What the completion changed, for a recall.
    std::optional<orders::CompletionJournal> journal;
};

class PosGateway final : public QObject {
    Q_OBJECT
public:
    explicit PosGateway(db::Worker& worker, QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(PosGateway)

    // Reads
    void readBusinessDate(Reply<app::OpenDateResult> reply);
    void readBoard(const board::RefreshRequest& request, Reply<board::RefreshResult> reply);
    // planIndex: the index the totals name in their plan (orders::statements::orderTotals).
    void readTotals(const QString& businessDate, board::StoreKind store, const QString& station,
                    const std::optional<QString>& planIndex, Reply<db::ResultSet> reply);
    // The tickets and the portions left out of them (the limits of one completion).
    void readTickets(const devices::FinishTicketRequest& request,
                     Reply<devices::FinishTicketsRead> reply);
    void readOptions(const QString& station, Reply<options::KitchenOptions> reply);

    // Writes, each in one transaction
    void markLines(const orders::ItemAction& action, Reply<Written> reply);
    void completeOrder(const orders::Completion& completion, Reply<Completed> reply);
    // Takes a completion back, or refuses and changes nothing.
    void recallOrder(const orders::CompletionJournal& entry, Reply<orders::RecallRefusal> reply);

    // ---- The table board, its dialogs and the options window
    // Reads: the store's tables in number order; one refresh of the tiles (minutes not yet
    // counted); what a table's guests ordered for this station; a table's open tags of the day.
    void readTableList(Reply<QList<tables::TableRow>> reply);
    void readTableBoard(const tables::TableRefreshRequest& request,
                        Reply<tables::TableBoardRead> reply);
    void readTableOrders(const QString& businessDate, const QString& tblNo, const QString& station,
                         Reply<db::ResultSet> reply);
    void countOpenTags(const QString& businessDate, const QString& tblNo, Reply<qint64> reply);
    // Writes, each in one transaction, answering the rows changed: closing a table's open tags,
    // seating a waiting guest (0 rows: seated meanwhile), the table list anew, renames and a
    // table's deletion.
    void vacateTable(const QString& businessDate, const QString& tblNo, Reply<Written> reply);
    void seatWaiting(const QString& businessDate, const QString& waitNo, Reply<Written> reply);
    void recreateTables(int count, Reply<Written> reply);
    void renameTables(const QList<tables::statements::TableRename>& rows, Reply<Written> reply);
    void deleteTable(const QString& tblNo, Reply<Written> reply);
    // The options window's save: the rows the cook touched.
    void saveOptions(const QString& station, const options::OptionSavePlan& plan,
                     Reply<std::monostate> reply);

    // Jobs handed over and not answered yet.
    [[nodiscard]] bool busy() const;

private:
    // The one conversion of a data function's answer into an Answer: the function reports its
    // failure as text in its result (`error`), which becomes a PosError of the kind the
    // connection tells; a job given up answers NoAnswer. value maps the result to the value.
    template <typename Result, typename Value, typename Job, typename ToValue>
    void run(Job job, ToValue value, Reply<Value> reply);

    // The table list's writes: the statements in one transaction.
    void runTableList(const QStringList& statements, Reply<Written> reply);

    db::Worker& m_worker;
};

} // namespace pos
