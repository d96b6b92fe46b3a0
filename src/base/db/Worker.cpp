#include "db/Worker.h"

#include "db/DbError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace db {

namespace {

std::atomic<int> strandedCount{0};

constexpr int watchIntervalMs = 100;
constexpr int disconnectWaitMs = 2000;

} // namespace

// One thread with its connection. The window's side lets go of a lane by clearing its inbox:
// from then on nothing the thread does reaches the window, and the thread deletes its
// connection and ends once its current job returns.
struct Worker::Lane {
    QThread* thread = nullptr;
    QObject* executor = nullptr; // lives on the thread; jobs are queued to it
    Connection* connection = nullptr;

    QMutex mutex;
    Worker* inbox = nullptr; // where answers go; null once let go
    bool abandoned = false;  // let go while the thread was still running
    bool ended = false;
};

Worker::Worker(QObject* parent)
    : QObject(parent)
    , m_watchdog(new QTimer(this)) {
    m_watchdog->setInterval(watchIntervalMs);
    QObject::connect(m_watchdog, &QTimer::timeout, this, &Worker::watch);
    startLane(std::nullopt);
}

Worker::~Worker() {
    m_pending.clear();
    const std::shared_ptr<Lane> lane = m_lane;
    {
        QMutexLocker lock(&lane->mutex);
        lane->inbox = nullptr;
    }
    lane->thread->quit();
    if (!lane->thread->wait(disconnectWaitMs)) {
        QMutexLocker lock(&lane->mutex);
        if (!lane->ended) {
            lane->abandoned = true;
            ++strandedCount;
            lane->connection->abandon();
        }
    }
    // An ended thread is left for the window's event loop to delete, which may never turn again
    // once the worker goes (the program is ending): the ended ones go now, this lane's and those
    // let go before it. One still stuck in the network ends and deletes itself on its own.
    m_letGo.emplace_back(lane->thread);
    for (const QPointer<QThread>& thread : m_letGo) {
        if (thread && thread->wait(0))
            delete thread.data();
    }
}

int Worker::strandedThreads() {
    return strandedCount.load();
}

void Worker::startLane(std::optional<ConnectionSettings> settings) {
    auto lane = std::make_shared<Lane>();
    lane->inbox = this;
    lane->thread = new QThread;
    lane->thread->setObjectName(QStringLiteral("database"));
    lane->executor = new QObject;
    lane->executor->moveToThread(lane->thread);
    lane->connection = new Connection;
    if (settings)
        lane->connection->connectLater(*settings);
    // Runs on the lane's own thread as it ends: the connection goes with it, whatever the
    // window's side has done since.
    QObject::connect(
        lane->thread, &QThread::finished, lane->thread,
        [lane] {
            delete lane->executor;
            lane->executor = nullptr;
            QMutexLocker lock(&lane->mutex);
            delete lane->connection;
            lane->connection = nullptr;
            lane->ended = true;
            if (lane->abandoned)
                --strandedCount;
        },
        Qt::DirectConnection);
    QObject::connect(lane->thread, &QThread::finished, lane->thread, &QObject::deleteLater);
    lane->thread->start();
    m_lane = std::move(lane);
}

void Worker::enqueue(std::function<void(Connection&)> work, std::function<void(bool)> finished) {
    const quint64 id = m_nextId++;
    Pending pending;
    pending.id = id;
    pending.waiting.start();
    pending.finished = std::move(finished);
    m_pending.push_back(std::move(pending));
    if (!m_watchdog->isActive())
        m_watchdog->start();

    const std::shared_ptr<Lane> lane = m_lane;
    QMetaObject::invokeMethod(
        lane->executor,
        [lane, id, work = std::move(work)] {
            try {
                work(*lane->connection);
            } catch (...) {
                // A job reports its failures in its result; one that throws gives none.
            }
            QMutexLocker lock(&lane->mutex);
            if (Worker* inbox = lane->inbox)
                QMetaObject::invokeMethod(
                    inbox, [inbox, id] { inbox->answered(id); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void Worker::answered(quint64 id) {
    // An answer from a lane given up after it was sent, or of a job already given up.
    if (m_pending.empty() || m_pending.front().id != id)
        return;
    Pending pending = std::move(m_pending.front());
    m_pending.pop_front();
    if (m_pending.empty())
        m_watchdog->stop();
    pending.finished(true);
    wakeWaits();
}

void Worker::watch() {
    if (m_pending.empty()) {
        m_watchdog->stop();
        return;
    }
    Pending& oldest = m_pending.front();
    const qint64 waited = oldest.waiting.elapsed();
    if (waited >= m_giveUpMs) {
        giveUp();
    } else if (waited >= m_notAnsweringMs && !oldest.saidNotAnswering) {
        oldest.saidNotAnswering = true;
        Q_EMIT notAnswering();
    }
}

void Worker::letGo() {
    const std::shared_ptr<Lane> lane = std::exchange(m_lane, nullptr);
    QMutexLocker lock(&lane->mutex);
    lane->inbox = nullptr;
    if (!lane->ended) {
        lane->abandoned = true;
        ++strandedCount;
        // Whatever the stuck job does once the network lets it go on, it writes nothing.
        lane->connection->abandon();
    }
    lane->thread->quit();
    std::erase_if(m_letGo, [](const QPointer<QThread>& thread) { return thread.isNull(); });
    m_letGo.emplace_back(lane->thread);
}

void Worker::giveUp() {
    std::deque<Pending> dropped = std::exchange(m_pending, {});
    m_watchdog->stop();
    letGo();
    startLane(m_settings);
    for (Pending& pending : dropped)
        pending.finished(false);
    wakeWaits();
    Q_EMIT gaveUp();
}

void Worker::waitUntil(const bool& finished, const bool& late) {
    QEventLoop loop;
    m_waits.push_back(&loop);
    while (!finished && !late) {
        // Once the program is ending (its main loop told to quit, by the system's request to
        // end for instance), a new loop returns at once: the answer is then waited for without
        // spinning.
        if (loop.exec() < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::erase(m_waits, &loop);
}

void Worker::wakeWaits() {
    // Every waiting loop looks at its own flag again; the ones not finished wait on.
    for (QEventLoop* loop : m_waits)
        loop->quit();
}

std::optional<QString> Worker::connect(const ConnectionSettings& settings) {
    const std::optional<std::optional<QString>> outcome =
        run([settings](Connection& connection) -> std::optional<QString> {
            try {
                connection.connect(settings);
            } catch (const DbError& error) {
                return error.message();
            }
            return std::nullopt;
        });
    if (!outcome)
        return noAnswerMessage.toString();
    m_connected = !outcome->has_value();
    m_settings = m_connected ? std::optional(settings) : std::nullopt;
    return *outcome;
}

void Worker::disconnect() {
    m_settings.reset();
    m_connected = false;
    if (busy()) {
        // The connection is busy with a job, perhaps stuck in it: let it go rather than wait
        // behind it. The program is closing the connection, so the jobs still out are dropped
        // without an answer: nobody is there to be told that they failed.
        m_pending.clear();
        m_watchdog->stop();
        letGo();
        startLane(std::nullopt);
        wakeWaits();
        return;
    }
    bool finished = false;
    post([](Connection& connection) { return (connection.disconnect(), true); },
         [&](std::optional<bool>) { finished = true; });
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, this, [&] {
        late = true;
        wakeWaits();
    });
    deadline.start(disconnectWaitMs);
    waitUntil(finished, late);
    if (!finished)
        giveUp();
}

void Worker::setBounds(int notAnsweringMs, int giveUpMs) {
    m_notAnsweringMs = notAnsweringMs;
    m_giveUpMs = giveUpMs;
}

} // namespace db
