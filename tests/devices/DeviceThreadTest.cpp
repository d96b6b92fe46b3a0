#include "devices/DeviceThread.h"
#include "devices/DeviceTexts.h"
#include "devices/FinishTicket.h"

#include "LogCapture.h"
#include "PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

// The printer and the pager on their threads, with pseudo-terminals as their far ends; the test's
// thread is the window's.
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using Kind = devices::PrinterState::Kind;

const QByteArray cut = QByteArray::fromHex("0d0a 0d0a 0d0a 0d0a 1b69");

QByteArray ticket(const QString& item) {
    return devices::finishTicket({.billText = u"R1"_s,
                                  .number = u"1"_s,
                                  .itemName = item,
                                  .printTime = QDateTime(QDate(2026, 12, 12), QTime(13, 0))});
}

// More than the terminal layer buffers: a run of these stalls when nobody reads.
QList<QByteArray> manyTickets() {
    return QList<QByteArray>(400, ticket(u"김치찌개"_s));
}

class DeviceThreadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(printer.isOpen() && pager.isOpen()); }

    // Hands a run to the device thread; its answer goes into `errors`.
    void print(QList<QByteArray> tickets, const QString& device, const QString& rate = u"9600"_s) {
        thread->print(std::move(tickets), {.portNumber = 5, .rate = rate, .handshake = u"0"_s},
                      device, [this](std::optional<QString> error) { errors.append(error); });
    }
    bool answered(qsizetype runs) {
        return QTest::qWaitFor([&] { return errors.size() >= runs; }, 20000);
    }

    PseudoTerminal printer;
    PseudoTerminal pager;
    std::unique_ptr<devices::DeviceThread> thread = std::make_unique<devices::DeviceThread>();
    QList<std::optional<QString>> errors;
};

TEST_F(DeviceThreadTest, RunsPrintEachTicketThenTheCutOneRunAfterTheOther) {
    const QByteArray first = ticket(u"김치찌개"_s);
    const QByteArray second = ticket(u"떡볶이"_s);
    const QByteArray third = ticket(u"비빔밥"_s);
    int changes = 0;
    QObject::connect(thread.get(), &devices::DeviceThread::printerStateChanged,
                     [&changes] { ++changes; });
    print({first, second}, printer.path());
    print({third}, printer.path());
    EXPECT_EQ(thread->printerState().kind, Kind::Printing);
    EXPECT_EQ(thread->printerState().ticketsPending, 3);

    const QByteArray expected = first + cut + second + cut + third + cut;
    EXPECT_EQ(printer.take(expected.size()).toHex(' '), expected.toHex(' '));
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(errors, (QList<std::optional<QString>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(thread->printerState(), devices::PrinterState{});
    EXPECT_EQ(changes, 4); // each run handed over and each run ended
}

TEST_F(DeviceThreadTest, TheWindowAndThePagerStayLiveWhileAFarEndHoldsARun) {
    int ticksWhilePrinting = 0;
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout, [&] {
        if (thread->printerState().kind == Kind::Printing)
            ++ticksWhilePrinting;
    });
    painter.start(20ms);
    const QDateTime handedOver = QDateTime::currentDateTime();
    print(manyTickets(), printer.path(), u"115200"_s); // nobody reads: the first ticket stalls

    // The pager's frames go out in order meanwhile.
    QList<bool> pagerAnswers;
    QList<Kind> printerWhenAnswered;
    const auto record = [&](bool result) {
        pagerAnswers.append(result);
        printerWhenAnswered.append(thread->printerState().kind);
    };
    thread->openPager(pager.path(), 9600, record);
    thread->callPager(u"7"_s, devices::PagerCommand::Call, record);
    thread->callPager(u"12345"_s, devices::PagerCommand::Cancel, record);
    thread->callPager(u"a"_s, devices::PagerCommand::Call, record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagerAnswers.size() == 4; }, 5000));
    EXPECT_EQ(pagerAnswers, (QList<bool>{true, true, true, false}));
    EXPECT_EQ(printerWhenAnswered, QList<Kind>(4, Kind::Printing));
    EXPECT_EQ(pager.take(13).toHex(' '), "23 30 30 30 37 03 24 31 32 33 34 35 03");

    // The run ends at the stalled write's bound, the window's timer firing throughout.
    ASSERT_TRUE(answered(1));
    EXPECT_GT(ticksWhilePrinting, 10); // a second and more at 20 ms
    ASSERT_TRUE(errors[0]);
    EXPECT_TRUE(errors[0]->startsWith(devices::texts::printerWriteFailed));
    EXPECT_TRUE(errors[0]->endsWith(devices::texts::writeTimedOut));
    const devices::PrinterState state = thread->printerState();
    EXPECT_EQ(state.kind, Kind::Failed);
    EXPECT_EQ(state.failure, *errors[0]);
    EXPECT_GE(state.failedAt, handedOver);
    EXPECT_LE(state.failedAt, QDateTime::currentDateTime());
    EXPECT_EQ(state.ticketsPending, 0);
}

TEST_F(DeviceThreadTest, AFailedRunIsShownUntilARunEndsWithoutError) {
    // The state as the first run's answer found it.
    std::optional<devices::PrinterState> afterFirst;
    thread->print(manyTickets(), {.portNumber = 5, .rate = u"115200"_s, .handshake = u"0"_s},
                  printer.path(), [&](std::optional<QString> error) {
                      errors.append(error);
                      afterFirst = thread->printerState();
                  });
    QTimer::singleShot(200ms, [this] { printer.hangUp(); }); // the adapter is pulled
    // A run handed over meanwhile prints after it; the failure shows while it waits.
    PseudoTerminal replaced;
    ASSERT_TRUE(replaced.isOpen());
    print({ticket(u"떡볶이"_s)}, replaced.path());
    ASSERT_TRUE(answered(2));
    ASSERT_TRUE(errors[0]);
    EXPECT_TRUE(errors[0]->startsWith(devices::texts::printerWriteFailed));
    EXPECT_EQ(afterFirst->kind, Kind::Printing);
    EXPECT_EQ(afterFirst->failure, *errors[0]);
    EXPECT_TRUE(afterFirst->failedAt.isValid());
    EXPECT_EQ(afterFirst->ticketsPending, 1);

    EXPECT_EQ(errors[1], std::nullopt);
    EXPECT_EQ(thread->printerState(), devices::PrinterState{});
}

// An unplugged printer: the run's tickets are dropped without a box, but the printer's state
// counts the run as failed (the board shows it under the clock) until a run ends without error,
// and the log names the port and its device.
TEST_F(DeviceThreadTest, ARunThatNeverFindsItsPrinterShowsAsFailedWithoutABox) {
    const LogCapture log;
    const QString missing = u"/dev/plenvo-no-such-port"_s;
    const QDateTime handedOver = QDateTime::currentDateTime();
    print({ticket(u"김치찌개"_s)}, missing);
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(errors[0], std::nullopt);
    const devices::PrinterState state = thread->printerState();
    EXPECT_EQ(state.kind, Kind::Failed);
    EXPECT_EQ(state.failure, devices::texts::printerNotFound + u"COM5 ("_s + missing + u")"_s);
    EXPECT_GE(state.failedAt, handedOver);
    EXPECT_EQ(state.ticketsPending, 0);
    EXPECT_EQ(log.linesWith(missing), QStringList{u"printer port COM5 ("_s + missing +
                                                  u") not found: 1 ticket(s) not printed"_s});

    print({ticket(u"떡볶이"_s)}, printer.path());
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(errors[1], std::nullopt);
    EXPECT_EQ(thread->printerState(), devices::PrinterState{});
}

TEST_F(DeviceThreadTest, DestroyingItDuringAStalledWriteReturnsWithinItsBound) {
    print(manyTickets(), printer.path(), u"115200"_s);
    print({ticket(u"떡볶이"_s)}, printer.path());
    QTest::qWait(500); // the first ticket has filled the terminal layer and waits
    ASSERT_TRUE(errors.isEmpty());

    QElapsedTimer destroying;
    destroying.start();
    thread.reset();
    // The stalled ticket alone would wait 3.2 s, the run behind it longer still.
    EXPECT_LT(destroying.elapsed(), 2000);
    QTest::qWait(100);
    EXPECT_TRUE(errors.isEmpty()); // no answer after the end
}

} // namespace
