/*
 * Every public operation goes through run(). A job closure runs on the database thread with the
 * connection, and its result becomes an Answer there; a second closure then hands that Answer to
 * the reply. A failure comes as error text in the result, as a thrown db::DbError or as another
 * std::exception, and each becomes a PosError. An empty answer from the worker becomes NoAnswer.
 * The table-list writes share runTableList, which hands all their statements to one call.
 */
#include "pos/PosGateway.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Worker.h"
#include "options/OptionReader.h"
#include "tables/TableSetupData.h"
#include "tables/TableStatements.h"

#include <QPointer>

#include <exception>

namespace pos {

namespace {

// A data function's failure as a PosError: its `error` text, of the kind the result names when
// it names one (a refresh does), else of the kind the connection tells.
template <typename Result>
std::optional<PosError> failureOf(const db::Connection& connection, const Result& result) {
    // Picks the error text. When the data function returns std::optional<QString>, that value is
    // the text itself; any other result carries it in its error member. It is bound by reference,
    // so it is not copied.
    const std::optional<QString>& text = [&]() -> const std::optional<QString>& {
        if constexpr (std::is_same_v<Result, std::optional<QString>>)
            return result;
        else
            return result.error;
    }();
    // No text means success, whatever else the result holds.
    if (!text)
        return std::nullopt;
    // A result with its own errorKind (a refresh) keeps that kind. Otherwise failureOn asks the
    // connection whether it was lost, so the same text becomes ConnectionLost or Refused.
    if constexpr (requires { result.errorKind; })
        return PosError{result.errorKind, *text};
    else
        return failureOn(connection, *text);
}

} // namespace

PosGateway::PosGateway(db::Worker& worker, QObject* parent)
    : QObject(parent)
    , m_worker(worker) {}

bool PosGateway::busy() const {
    return m_worker.busy();
}

template <typename Result, typename Value, typename Job, typename ToValue>
void PosGateway::run(Job job, ToValue value, Reply<Value> reply) {
    m_worker.post(
        [job = std::move(job), value = std::move(value)](db::Connection& connection) {
            Answer<Value> answer;
            try {
                // The failure is read before value() consumes the result by move; swapping the two
                // lines would read a moved-from result.
                Result result = job(connection);
                answer.error = failureOf(connection, result);
                // The value is mapped even when there is an error, so a read that failed part way
                // keeps what it read.
                answer.value = value(std::move(result));
            } catch (const db::DbError& error) {
                answer.error = PosError{error.kind(), error.message()};
            } catch (const std::exception& error) {
                // Any other exception's message is decoded from the local 8-bit encoding, and its
                // kind is taken from the connection's state.
                answer.error = failureOn(connection, QString::fromLocal8Bit(error.what()));
            }
            return answer;
        },
        [guard = QPointer<PosGateway>(this),
         reply = std::move(reply)](std::optional<Answer<Value>> answer) {
            // The QPointer becomes null once the gateway is destroyed; the reply is then never
            // called, not even with NoAnswer.
            if (!guard)
                return;
            // An empty optional means the job gave no answer. The reply still gets exactly one
            // Answer, with a default value and the NoAnswer error.
            if (!answer) {
                answer.emplace();
                answer->error = noAnswer();
            }
            reply(std::move(*answer));
        });
}

void PosGateway::readBusinessDate(Reply<app::OpenDateResult> reply) {
    // The result and the value are the same type here, so the mapping passes the result through
    // unchanged.
    run<app::OpenDateResult, app::OpenDateResult>(
        [](db::Connection& connection) { return app::OpenDate(connection); },
        [](app::OpenDateResult result) { return result; }, std::move(reply));
}

void PosGateway::readBoard(const board::RefreshRequest& request,
                           Reply<board::RefreshResult> reply) {
    run<board::RefreshResult, board::RefreshResult>(
        [request](db::Connection& connection) { return board::readOrders(connection, request); },
        [](board::RefreshResult result) { return result; }, std::move(reply));
}

void PosGateway::readTotals(const QString& businessDate, board::StoreKind store,
                            const QString& station, const std::optional<QString>& planIndex,
                            Reply<db::ResultSet> reply) {
    // Only the lines reach the caller; the rest of TotalsRead is dropped after its error has been
    // read.
    run<orders::TotalsRead, db::ResultSet>(
        [businessDate, store, station, planIndex](db::Connection& connection) {
            return orders::readOrderTotals(connection, businessDate, store, station, planIndex);
        },
        [](orders::TotalsRead read) { return std::move(read.lines); }, std::move(reply));
}

void PosGateway::readTickets(const devices::FinishTicketRequest& request,
                             Reply<devices::FinishTicketsRead> reply) {
    run<devices::FinishTicketsRead, devices::FinishTicketsRead>(
        [request](db::Connection& connection) {
            return devices::readFinishTickets(connection, request);
        },
        [](devices::FinishTicketsRead read) { return read; }, std::move(reply));
}

void PosGateway::readOptions(const QString& station, Reply<options::KitchenOptions> reply) {
    run<options::KitchenOptionsRead, options::KitchenOptions>(
        [station](db::Connection& connection) {
            return options::readKitchenOptions(connection, station);
        },
        [](options::KitchenOptionsRead read) { return std::move(read.options); }, std::move(reply));
}

void PosGateway::markLines(const orders::ItemAction& action, Reply<Written> reply) {
    run<orders::ItemActionResult, Written>(
        [action](db::Connection& connection) { return orders::runItemAction(connection, action); },
        [](const orders::ItemActionResult& result) {
            // When rowsChanged is 0, orderGone lets the cook be told that the order was deleted,
            // not taken by another station.
            return Written{.rows = result.rowsChanged, .gone = result.orderGone};
        },
        std::move(reply));
}

void PosGateway::completeOrder(const orders::Completion& completion, Reply<Completed> reply) {
    run<orders::CompletionResult, Completed>(
        [completion](db::Connection& connection) {
            return orders::completeOrder(connection, completion);
        },
        [](orders::CompletionResult result) {
            // The row count and the gone flag become the Written. The history error and the
            // journal pass on, so the caller can warn and later recall.
            return Completed{.written = {.rows = result.rowsChanged, .gone = result.orderGone},
                             .historyError = std::move(result.historyError),
                             .journal = std::move(result.journal)};
        },
        std::move(reply));
}

// ---- The table board, its dialogs and the options window

void PosGateway::readTableList(Reply<QList<tables::TableRow>> reply) {
    run<tables::TableListRead, QList<tables::TableRow>>(
        [](db::Connection& connection) { return tables::readTableList(connection); },
        [](tables::TableListRead read) { return std::move(read.tables); }, std::move(reply));
}

void PosGateway::readTableBoard(const tables::TableRefreshRequest& request,
                                Reply<tables::TableBoardRead> reply) {
    run<tables::TableBoardRead, tables::TableBoardRead>(
        [request](db::Connection& connection) {
            return tables::readTableBoard(connection, request);
        },
        [](tables::TableBoardRead read) { return read; }, std::move(reply));
}

void PosGateway::readTableOrders(const QString& businessDate, const QString& tblNo,
                                 const QString& station, Reply<db::ResultSet> reply) {
    run<tables::TableOrdersRead, db::ResultSet>(
        [businessDate, tblNo, station](db::Connection& connection) {
            return tables::readTableOrders(connection, businessDate, tblNo, station);
        },
        [](tables::TableOrdersRead read) { return std::move(read.rows); }, std::move(reply));
}

void PosGateway::countOpenTags(const QString& businessDate, const QString& tblNo,
                               Reply<qint64> reply) {
    run<tables::OpenTagsRead, qint64>(
        [businessDate, tblNo](db::Connection& connection) {
            return tables::countOpenTags(connection, businessDate, tblNo);
        },
        [](const tables::OpenTagsRead& read) { return read.count; }, std::move(reply));
}

void PosGateway::vacateTable(const QString& businessDate, const QString& tblNo,
                             Reply<Written> reply) {
    run<tables::TableTagWrite, Written>(
        [sql = tables::statements::vacateTable(businessDate, tblNo)](db::Connection& connection) {
            return tables::writeTableTag(connection, sql);
        },
        [](const tables::TableTagWrite& write) { return Written{.rows = write.rowsChanged}; },
        std::move(reply));
}

void PosGateway::seatWaiting(const QString& businessDate, const QString& waitNo,
                             Reply<Written> reply) {
    // The same write as vacateTable with another statement: 0 rows means the guest was seated
    // meanwhile.
    run<tables::TableTagWrite, Written>(
        [sql = tables::statements::vacateWaiting(businessDate, waitNo)](
            db::Connection& connection) { return tables::writeTableTag(connection, sql); },
        [](const tables::TableTagWrite& write) { return Written{.rows = write.rowsChanged}; },
        std::move(reply));
}

void PosGateway::recreateTables(int count, Reply<Written> reply) {
    runTableList(tables::statements::recreateTables(count), std::move(reply));
}

void PosGateway::renameTables(const QList<tables::statements::TableRename>& rows,
                              Reply<Written> reply) {
    runTableList(tables::statements::renameTables(rows), std::move(reply));
}

void PosGateway::deleteTable(const QString& tblNo, Reply<Written> reply) {
    // A single statement is wrapped into a list so that it takes the same path as the other
    // table-list writes.
    runTableList({tables::statements::deleteTable(tblNo)}, std::move(reply));
}

// Shared by recreate, rename and delete: the statement list is copied into the job, and the
// write's row count becomes the Written.
void PosGateway::runTableList(const QStringList& statements, Reply<Written> reply) {
    run<tables::TableListWrite, Written>(
        [statements](db::Connection& connection) {
            return tables::writeTableList(connection, statements);
        },
        [](const tables::TableListWrite& write) { return Written{.rows = write.rowsChanged}; },
        std::move(reply));
}

void PosGateway::saveOptions(const QString& station, const options::OptionSavePlan& plan,
                             Reply<std::monostate> reply) {
    // The save returns only optional error text, which failureOf takes as the text itself. On
    // success the answer carries std::monostate.
    run<std::optional<QString>, std::monostate>(
        [station, plan](db::Connection& connection) {
            return options::writeOptionSave(connection, station, plan);
        },
        [](const std::optional<QString>&) { return std::monostate{}; }, std::move(reply));
}

void PosGateway::recallOrder(const orders::CompletionJournal& entry,
                             Reply<orders::RecallRefusal> reply) {
    // Only the result's refusal reaches the caller.
    run<orders::RecallResult, orders::RecallRefusal>(
        [entry](db::Connection& connection) { return orders::recallCompletion(connection, entry); },
        [](const orders::RecallResult& result) { return result.refusal; }, std::move(reply));
}

} // namespace pos
