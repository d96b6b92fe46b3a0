#pragma once

#include "app/BusinessDate.h"
#include "board/OrderRefresh.h"
#include "board/StoreKind.h"
#include "db/ResultSet.h"
#include "devices/FinishTickets.h"
#include "options/KitchenOptions.h"
#include "orders/OrderActions.h"
#include "pos/PosError.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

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
    void readTotals(const QString& businessDate, board::StoreKind store, const QString& station,
                    Reply<db::ResultSet> reply);
    // The tickets and the portions left out of them (the limits of one completion).
    void readTickets(const devices::FinishTicketRequest& request,
                     Reply<devices::FinishTicketsRead> reply);
    void readOptions(const QString& station, Reply<options::KitchenOptions> reply);

    // Writes, each in one transaction
    void markLines(const orders::ItemAction& action, Reply<Written> reply);
    void completeOrder(const orders::Completion& completion, Reply<Completed> reply);
    // Takes a completion back, or refuses and changes nothing.
    void recallOrder(const orders::CompletionJournal& entry, Reply<orders::RecallRefusal> reply);

    // Jobs handed over and not answered yet.
    [[nodiscard]] bool busy() const;

private:
    // The one conversion of a data function's answer into an Answer: the function reports its
    // failure as text in its result (`error`), which becomes a PosError of the kind the
    // connection tells; a job given up answers NoAnswer. value maps the result to the value.
    template <typename Result, typename Value, typename Job, typename ToValue>
    void run(Job job, ToValue value, Reply<Value> reply);

    db::Worker& m_worker;
};

} // namespace pos
