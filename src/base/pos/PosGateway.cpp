#include "pos/PosGateway.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Worker.h"
#include "options/OptionReader.h"

#include <QPointer>

#include <exception>

namespace pos {

namespace {

// A data function's failure as a PosError: its `error` text, of the kind the result names when
// it names one (a refresh does), else of the kind the connection tells.
template <typename Result>
std::optional<PosError> failureOf(const db::Connection& connection, const Result& result) {
    const std::optional<QString>& text = [&]() -> const std::optional<QString>& {
        if constexpr (std::is_same_v<Result, std::optional<QString>>)
            return result;
        else
            return result.error;
    }();
    if (!text)
        return std::nullopt;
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
                Result result = job(connection);
                answer.error = failureOf(connection, result);
                answer.value = value(std::move(result));
            } catch (const db::DbError& error) {
                answer.error = PosError{error.kind(), error.message()};
            } catch (const std::exception& error) {
                answer.error = failureOn(connection, QString::fromLocal8Bit(error.what()));
            }
            return answer;
        },
        [guard = QPointer<PosGateway>(this),
         reply = std::move(reply)](std::optional<Answer<Value>> answer) {
            if (!guard)
                return;
            if (!answer) {
                answer.emplace();
                answer->error = noAnswer();
            }
            reply(std::move(*answer));
        });
}

void PosGateway::readBusinessDate(Reply<app::OpenDateResult> reply) {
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
                            const QString& station, Reply<db::ResultSet> reply) {
    run<orders::TotalsRead, db::ResultSet>(
        [businessDate, store, station](db::Connection& connection) {
            return orders::readOrderTotals(connection, businessDate, store, station);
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
        [](const orders::ItemActionResult& result) { return Written{result.rowsChanged}; },
        std::move(reply));
}

void PosGateway::completeOrder(const orders::Completion& completion, Reply<Completed> reply) {
    run<orders::CompletionResult, Completed>(
        [completion](db::Connection& connection) {
            return orders::completeOrder(connection, completion);
        },
        [](orders::CompletionResult result) {
            return Completed{.written = {result.rowsChanged},
                             .historyError = std::move(result.historyError),
                             .journal = std::move(result.journal)};
        },
        std::move(reply));
}

void PosGateway::recallOrder(const orders::CompletionJournal& entry,
                             Reply<orders::RecallRefusal> reply) {
    run<orders::RecallResult, orders::RecallRefusal>(
        [entry](db::Connection& connection) { return orders::recallCompletion(connection, entry); },
        [](const orders::RecallResult& result) { return result.refusal; }, std::move(reply));
}

} // namespace pos
