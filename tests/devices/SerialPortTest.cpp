/*
 * Runs TicketPrinter and PagerPort against a PseudoTerminal: the code opens the slave path as its
 * serial port while the test reads the master end. PrinterTest checks that each ticket arrives
 * followed by the cut, and how a missing device, an unknown rate and a stalled far end end a run,
 * and what the log records. PagerPortTest writes a Config.Ini naming the pseudo-terminal. The last
 * test calls writeAndWait and writeBound directly.
 */
#include "devices/DeviceTexts.h"
#include "devices/FinishTicket.h"
#include "devices/PagerConfig.h"
#include "devices/PagerPort.h"
#include "devices/SerialIo.h"
#include "devices/TicketPrinter.h"
#include "platform/U_IniInfo.h"

#include "LogCapture.h"
#include "PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>

// The printer and the pager against a pseudo-terminal as their far end.
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// The bytes the run sends after every ticket, equal to cutSequence: four CR LF pairs, then ESC i.
const QByteArray cut = QByteArray::fromHex("0d0a 0d0a 0d0a 0d0a 1b69");

QByteArray ticket(const QString& item) {
    return devices::finishTicket({.billText = u"R1"_s,
                                  .number = u"1"_s,
                                  .itemName = item,
                                  .printTime = QDateTime(QDate(2026, 12, 12), QTime(13, 0))});
}

class PrinterTest : public ::testing::Test {
protected:
    // Every test needs the pseudo-terminal; without one the test stops here instead of failing
    // later on port errors.
    void SetUp() override { ASSERT_TRUE(far.isOpen()); }

    // Port number 5 is used only for naming (COM5 in messages and logs), and the device path is
    // passed separately, so a test can give any path under that name.
    devices::PrintRunEnd run(const QString& device, const QString& rate,
                             const QString& handshake = u"0"_s) {
        return printer.run(tickets, {.portNumber = 5, .rate = rate, .handshake = handshake},
                           device);
    }

    PseudoTerminal far;
    devices::TicketPrinter printer;
    QList<QByteArray> tickets;
};

// With the DTR/DSR handshake too: the driver's flow control stays off (Linux has none for DSR)
// and the run waits on DSR itself, which a pseudo-terminal cannot report: it prints without
// waiting, and the log says so once.
TEST_F(PrinterTest, EachTicketArrivesFollowedByTheCut) {
    const LogCapture log;
    tickets = {ticket(u"김치찌개"_s), ticket(u"떡볶이"_s)};
    const QByteArray expected = tickets[0] + cut + tickets[1] + cut;
    // Handshake 1 runs twice, so the single modem-lines log line shows the warning is written
    // once, not once per run.
    for (const QString& handshake : {u"0"_s, u"1"_s, u"1"_s}) {
        SCOPED_TRACE(handshake.toStdString());
        EXPECT_EQ(run(far.path(), u"19200"_s, handshake), devices::PrintRunEnd{});
        // take waits for exactly the expected byte count, because the terminal layer delivers
        // bytes asynchronously.
        EXPECT_EQ(far.take(expected.size()).toHex(' '), expected.toHex(' '));
        EXPECT_EQ(printer.port().baudRate(), 19200);
        EXPECT_EQ(printer.port().flowControl(), QSerialPort::NoFlowControl);
    }
    EXPECT_EQ(log.linesWith(u"modem lines"),
              QStringList{u"printer port COM5 ("_s + far.path() +
                          u") cannot report its modem lines: printing without waiting for DSR"_s});
}

// An unplugged adapter, or no port chosen: nothing is printed and the cook gets no box, but the
// run failed (the printer's state shows it) and the log names the port and its device.
TEST_F(PrinterTest, ADeviceThatNeverOpensFailsTheRunWithoutABox) {
    const LogCapture log;
    tickets = {ticket(u"김치찌개"_s)};
    // An empty device stands for no port chosen, the other path for an adapter that is gone; both
    // messages name the port as COM5 with the device in brackets.
    for (const QString& device : {QString(), u"/dev/plenvo-no-such-port"_s}) {
        SCOPED_TRACE(device.toStdString());
        const QString where = u"COM5 ("_s + device + u")"_s;
        const devices::PrintRunEnd end = run(device, u"9600"_s);
        EXPECT_EQ(end.failure, devices::texts::printerNotFound + where);
        EXPECT_EQ(end.box(), std::nullopt);
        EXPECT_FALSE(printer.port().isOpen());
        EXPECT_EQ(log.linesWith(where), QStringList{u"printer port "_s + where +
                                                    u" not found: 1 ticket(s) not printed"_s});
    }
    EXPECT_TRUE(far.take().isEmpty());
}

TEST_F(PrinterTest, ARateThatIsNotOneOfTheFiveEndsTheRunWithoutTouchingThePort) {
    tickets = {ticket(u"김치찌개"_s)};
    // A good run first leaves the port open, so the checks below show that a bad rate neither
    // closes the port nor writes to it.
    ASSERT_EQ(run(far.path(), u"9600"_s), devices::PrintRunEnd{}); // the port stays open
    // 441 bytes is a one-line ticket, the same length as FinishTicketTest's reference.
    ASSERT_EQ(far.take(441 + cut.size()).size(), 441 + cut.size());
    // Only exact text counts: a trailing space or empty text is rejected just like an unknown
    // number.
    for (const QString& rate : {u"4800"_s, u""_s, u"9600 "_s, u"fast"_s}) {
        SCOPED_TRACE(rate.toStdString());
        EXPECT_EQ(run(far.path(), rate).box(), devices::texts::printerBadRate + rate);
        EXPECT_TRUE(printer.port().isOpen());
    }
    EXPECT_TRUE(far.take().isEmpty());
}

TEST_F(PrinterTest, AFarEndThatStopsReadingHitsTheTimeOutAndThePortCloses) {
    // Far more than the terminal layer buffers: the writes stall once it is full.
    for (int n = 0; n < 400; ++n)
        tickets.append(ticket(u"김치찌개"_s));
    // 400 tickets of 441 bytes plus a 10-byte cut make 180400 bytes at 115200. Once the unread far
    // end's buffer fills, a write stalls until its time-out, and the failed run closes the port.
    const std::optional<QString> error = run(far.path(), u"115200"_s).box();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith(devices::texts::printerWriteFailed + u"COM5 ("_s + far.path()));
    EXPECT_TRUE(error->endsWith(devices::texts::writeTimedOut));
    EXPECT_FALSE(printer.port().isOpen());
}

class PagerPortTest : public ::testing::Test {
protected:
    // PORT_RATE 4000 is not a known rate, so readPagerConfig yields 9600, which the test then
    // checks on the opened port.
    void SetUp() override {
        ASSERT_TRUE(far.isOpen());
        QFile file(folder.filePath(u"Config.Ini"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Call Transmitter]\r\nPORT_NO=" + far.path().toLocal8Bit() +
                   "\r\nPORT_RATE=4000\r\n");
    }

    PseudoTerminal far;
    QTemporaryDir folder;
    TIniInfo ini{folder.path()};
    devices::PagerPort pager;
};

TEST_F(PagerPortTest, AnUnknownRateOpensAtNinetySixHundredAndFramesArrive) {
    const devices::PagerConfig config = devices::readPagerConfig(ini);
    ASSERT_TRUE(config.configured);
    ASSERT_TRUE(pager.open(config.portName, config.rate));
    EXPECT_EQ(pager.port().baudRate(), 9600);
    EXPECT_EQ(pager.port().flowControl(), QSerialPort::NoFlowControl);

    // The frames for 7 and 12345 arrive back to back, 6 and 7 bytes, 13 in all. "a" gives no
    // frame, so nothing further arrives, as the final empty take shows.
    EXPECT_TRUE(pager.call(u"7", devices::PagerCommand::Call));
    EXPECT_TRUE(pager.call(u"12345", devices::PagerCommand::Cancel));
    EXPECT_FALSE(pager.call(u"a", devices::PagerCommand::Call));
    EXPECT_EQ(far.take(13).toHex(' '), "23 30 30 30 37 03 24 31 32 33 34 35 03");
    EXPECT_TRUE(far.take().isEmpty());
}

TEST_F(PagerPortTest, APortThatIsNotOpenFailsEveryCall) {
    EXPECT_FALSE(pager.open(u"/dev/plenvo-no-such-port"_s, 9600));
    EXPECT_FALSE(pager.call(u"7", devices::PagerCommand::Call));
}

TEST(SerialWrite, AWriteThatIsNotTakenEndsAtItsBound) {
    PseudoTerminal far;
    ASSERT_TRUE(far.isOpen());
    QSerialPort port;
    port.setPortName(far.path());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    // Nobody reads the far end, so the 1 MiB write ends at its 300 ms bound; whatever was
    // unwritten is dropped rather than left queued.
    EXPECT_EQ(devices::writeAndWait(port, QByteArray(1 << 20, 'x'), 300ms),
              devices::texts::writeTimedOut.toString());
    EXPECT_EQ(port.bytesToWrite(), 0); // what was left is dropped, closing does not wait on it
    std::stop_source stop;             // the program ending
    // A stop requested before the call ends the 60 s wait at once with writeInterrupted.
    stop.request_stop();
    EXPECT_EQ(devices::writeAndWait(port, QByteArray(1 << 20, 'x'), 60s, stop.get_token()),
              devices::texts::writeInterrupted.toString());
    EXPECT_EQ(port.bytesToWrite(), 0);
    // Both cases equal 1000 ms plus the byte count times the per-byte time: 441 × 5 + 1000 = 3205
    // and 6 × 100 + 1000 = 1600.
    EXPECT_EQ(devices::writeBound(441, 5ms), 3205ms);
    EXPECT_EQ(devices::writeBound(6, 100ms), 1600ms);
}

} // namespace
