#pragma once

#include "db/Connection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QEventLoop;
class QThread;
class QTimer;

namespace db {

// The failure of a job that the server never answered, as the cook reads it.
inline constexpr QStringView noAnswerMessage = u"서버가 응답하지 않습니다.";

// The one database connection of the board, on a thread of its own, so that the window thread
// never waits on the network. The window hands it jobs (functions of the connection) and gets
// their results back on its own thread, one job after the other in the order given.
//
// A job that gets no answer is bounded: after notAnsweringMs the worker says so
// (notAnswering()); after giveUpMs it gives the job up together with its connection and thread
// (the thread ends on its own whenever the network lets it) and a fresh connection with the same
// settings takes over; the given-up job and those queued behind it report no result. A job given
// up may still complete on the server later, but its result never reaches the window.
//
// Jobs run on the worker's thread: they must own what they use (capture by value), never refer
// to the window's objects, and report failures in their result rather than throw.
class Worker final : public QObject {
    Q_OBJECT
public:
    static constexpr int notAnsweringMs = 5000;
    static constexpr int giveUpMs = 20000;

    explicit Worker(QObject* parent = nullptr);
    // Ends the thread; a thread stuck in the network is left to end on its own.
    ~Worker() override;
    Q_DISABLE_COPY_MOVE(Worker)

    // Runs job(connection) on the worker's thread; done gets its result on this thread, or
    // nullopt when the job was given up. done is never called after the worker is destroyed.
    template <typename Job, typename Done> void post(Job job, Done done) {
        using Result = std::invoke_result_t<Job&, Connection&>;
        auto slot = std::make_shared<std::optional<Result>>();
        enqueue([job = std::move(job),
                 slot](Connection& connection) mutable { slot->emplace(job(connection)); },
                [done = std::move(done), slot](bool answered) mutable {
                    done(answered && slot->has_value() ? std::move(*slot) : std::nullopt);
                });
    }

    // Connects with the given settings (and keeps them for reconnecting): the error message,
    // or nullopt when connected.
    std::optional<QString> connect(const ConnectionSettings& settings);
    // Disconnects, waiting at most giveUpMs; never throws. Jobs still out are dropped without
    // an answer.
    void disconnect();
    // Whether the last connect succeeded and no disconnect came after it.
    [[nodiscard]] bool isConnected() const { return m_connected; }

    // Shorter bounds for tests that wait for them.
    void setBounds(int notAnsweringMs, int giveUpMs);

    // Jobs handed over and not yet answered.
    [[nodiscard]] bool busy() const { return !m_pending.empty(); }
    // Threads given up and still stuck in the network (all of the program's workers).
    [[nodiscard]] static int strandedThreads();

Q_SIGNALS:
    // The oldest job has waited notAnsweringMs for its answer.
    void notAnswering();
    // A job ran past giveUpMs: it and the jobs behind it were given up with their connection.
    void gaveUp();

private:
    // Runs job(connection) and waits for its result in a local event loop: only for connecting
    // and disconnecting, which happen before the board shows and as it closes; nullopt when the
    // job was given up.
    template <typename Job>
    auto run(Job job) -> std::optional<std::invoke_result_t<Job&, Connection&>> {
        using Result = std::invoke_result_t<Job&, Connection&>;
        std::optional<Result> result;
        bool finished = false;
        post(std::move(job), [&](std::optional<Result> answer) {
            result = std::move(answer);
            finished = true;
        });
        const bool late = false; // run() is bounded by the give-up
        waitUntil(finished, late);
        return result;
    }

    struct Lane;
    struct Pending {
        quint64 id = 0;
        QElapsedTimer waiting;
        std::function<void(bool)> finished;
        bool saidNotAnswering = false;
    };

    void enqueue(std::function<void(Connection&)> work, std::function<void(bool)> finished);
    void answered(quint64 id);
    void watch();
    void giveUp();
    void letGo();
    void startLane(std::optional<ConnectionSettings> settings);
    // Runs a local event loop until finished (or late) is set by an answer.
    void waitUntil(const bool& finished, const bool& late);
    void wakeWaits();

    std::shared_ptr<Lane> m_lane;
    // The threads of the lanes let go, until each is deleted.
    std::vector<QPointer<QThread>> m_letGo;
    std::deque<Pending> m_pending;
    quint64 m_nextId = 1;
    QTimer* m_watchdog;
    std::optional<ConnectionSettings> m_settings;
    bool m_connected = false;
    std::vector<QEventLoop*> m_waits;
    int m_notAnsweringMs = notAnsweringMs;
    int m_giveUpMs = giveUpMs;
};

} // namespace db
