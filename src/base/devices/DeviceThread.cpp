#include "devices/DeviceThread.h"

#include "devices/PagerPort.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>

#include <stop_token>
#include <utility>

namespace devices {

// One device on a thread of its own, made and destroyed on that thread so that its port's
// notifiers belong there. The owner lets go of a lane by clearing its inbox: from then on
// nothing the thread does reaches the owner, and the thread destroys the device as it ends.
template <typename Device> class DeviceThread::Lane final {
public:
    Lane(const QString& name, QObject* inbox)
        : m_shared(std::make_shared<Shared>()) {
        Shared& shared = *m_shared;
        shared.inbox = inbox;
        shared.thread = new QThread;
        shared.thread->setObjectName(name);
        shared.executor = new QObject;
        shared.executor->moveToThread(shared.thread);
        // Runs on the lane's thread as it ends.
        QObject::connect(
            shared.thread, &QThread::finished, shared.thread,
            [state = m_shared] {
                state->device.reset();
                delete std::exchange(state->executor, nullptr);
            },
            Qt::DirectConnection);
        shared.thread->start();
        QMetaObject::invokeMethod(
            shared.executor,
            [state = m_shared] {
                state->device = std::make_unique<Device>(state->stop.get_token());
            },
            Qt::QueuedConnection);
    }

    ~Lane() {
        letGo();
        waitUntil(QDeadlineTimer(stopBoundMs));
    }
    Q_DISABLE_COPY_MOVE(Lane)

    // From now on no answer reaches the inbox; a wait in the device ends at its next step (a
    // write is cut short, its port closed), and the thread ends after the job it is running.
    void letGo() {
        {
            QMutexLocker lock(&m_shared->mutex);
            m_shared->inbox = nullptr;
        }
        m_shared->stop.request_stop();
        if (m_shared->thread)
            m_shared->thread->quit();
    }

    // Runs job(device) on the lane's thread after the jobs posted before it; answer(result)
    // then runs on the inbox's thread, unless the lane was let go meanwhile.
    template <typename Job, typename Answer> void post(Job job, Answer answer) {
        QMetaObject::invokeMethod(
            m_shared->executor,
            [state = m_shared, job = std::move(job), answer = std::move(answer)]() mutable {
                auto result = job(*state->device);
                QMutexLocker lock(&state->mutex);
                if (state->inbox)
                    QMetaObject::invokeMethod(
                        state->inbox,
                        [answer = std::move(answer), result = std::move(result)]() mutable {
                            answer(std::move(result));
                        },
                        Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    // Waits until the thread (let go) has ended, or the deadline; a thread still running then is
    // left to end on its own and to delete itself.
    void waitUntil(QDeadlineTimer deadline) {
        QThread* const thread = std::exchange(m_shared->thread, nullptr);
        if (!thread)
            return;
        if (thread->wait(deadline)) {
            delete thread;
            return;
        }
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        if (thread->isFinished()) // it ended before the connection was made
            thread->deleteLater();
    }

private:
    struct Shared {
        QThread* thread = nullptr;
        QObject* executor = nullptr; // lives on the thread; jobs are queued to it
        std::unique_ptr<Device> device;
        std::stop_source stop;
        QMutex mutex;
        QObject* inbox = nullptr; // where answers go; null once let go
    };

    std::shared_ptr<Shared> m_shared;
};

DeviceThread::DeviceThread(QObject* parent)
    : QObject(parent)
    , m_printer(std::make_unique<Lane<TicketPrinter>>(QStringLiteral("printer"), this))
    , m_pager(std::make_unique<Lane<PagerPort>>(QStringLiteral("pager"), this)) {}

DeviceThread::~DeviceThread() {
    // Both lanes are let go first, so that their stops overlap.
    m_printer->letGo();
    m_pager->letGo();
    const QDeadlineTimer deadline(stopBoundMs);
    m_printer->waitUntil(deadline);
    m_pager->waitUntil(deadline);
}

void DeviceThread::openPager(QString devicePath, qint32 rate,
                             std::function<void(bool opened)> done) {
    m_pager->post([devicePath = std::move(devicePath),
                   rate](PagerPort& pager) { return pager.open(devicePath, rate); },
                  [done = std::move(done)](bool result) {
                      if (done)
                          done(result);
                  });
}

void DeviceThread::callPager(QString number, PagerCommand command,
                             std::function<void(bool sent)> done) {
    m_pager->post([number = std::move(number),
                   command](PagerPort& pager) { return pager.call(number, command); },
                  [done = std::move(done)](bool result) {
                      if (done)
                          done(result);
                  });
}

void DeviceThread::print(QList<QByteArray> tickets, PrinterSettings settings, QString devicePath,
                         std::function<void(std::optional<QString> error)> done) {
    const auto count = static_cast<int>(tickets.size());
    ++m_runsPending;
    m_printerState.ticketsPending += count;
    m_printerState.kind = PrinterState::Kind::Printing;
    Q_EMIT printerStateChanged();
    m_printer->post(
        [tickets = std::move(tickets), settings = std::move(settings),
         devicePath = std::move(devicePath)](TicketPrinter& printer) {
            return printer.run(tickets, settings, devicePath);
        },
        [this, count, done = std::move(done)](const PrintRunEnd& end) {
            runEnded(count, end.failure);
            if (done)
                done(end.box());
        });
}

void DeviceThread::runEnded(int tickets, const std::optional<QString>& error) {
    --m_runsPending;
    m_printerState.ticketsPending -= tickets;
    if (error) {
        m_printerState.failedAt = QDateTime::currentDateTime();
        m_printerState.failure = *error;
    } else {
        m_printerState.failedAt = {};
        m_printerState.failure.clear();
    }
    if (m_runsPending > 0)
        m_printerState.kind = PrinterState::Kind::Printing;
    else
        m_printerState.kind = error ? PrinterState::Kind::Failed : PrinterState::Kind::Idle;
    Q_EMIT printerStateChanged();
}

} // namespace devices
