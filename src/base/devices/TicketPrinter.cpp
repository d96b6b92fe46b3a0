#include "devices/TicketPrinter.h"

#include "devices/ComPortNames.h"
#include "devices/DeviceTexts.h"
#include "devices/DsrHandshake.h"
#include "devices/FinishTicket.h"
#include "devices/SerialIo.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QtGlobal>
#include <QThread>

#include <array>
#include <utility>

namespace devices {

namespace {

using namespace std::chrono_literals;

constexpr auto probePause = 10ms;
constexpr auto writePerByte = 5ms;
constexpr qint64 bufferSize = 8192;

} // namespace

std::optional<qint32> printerRate(QStringView text) {
    static constexpr std::array<QStringView, 5> rates{u"9600", u"19200", u"38400", u"57600",
                                                      u"115200"};
    for (const QStringView rate : rates) {
        if (text == rate)
            return rate.toInt();
    }
    return std::nullopt;
}

QString printerPortName(int portNumber) {
    return QStringLiteral("COM") + QString::number(portNumber);
}

bool printerPortExists(const QString& devicePath) {
    // Opening a missing device costs several milliseconds; the probe loop asks often.
    if (devicePath.isEmpty() || !QFileInfo::exists(devicePath))
        return false;
    QSerialPort probe;
    probe.setPortName(devicePath);
    if (!probe.open(QIODevice::ReadWrite))
        return false;
    probe.close();
    return true;
}

TicketPrinter::TicketPrinter(std::stop_token stop)
    : m_stop(std::move(stop)) {
    KitchenOrder.setObjectName(QStringLiteral("KitchenOrder"));
    KitchenOrder.setReadBufferSize(bufferSize);
    ignoreInput(KitchenOrder);
}

// Nothing is left to send when the port closes: a write that failed dropped what it left, and
// one that succeeded waited until the device had taken everything. (Dropping here anyway would
// discard, on a pseudo-terminal, what the far end has not read yet.)
void TicketPrinter::closePort() {
    if (KitchenOrder.isOpen())
        KitchenOrder.close();
}

std::optional<QString> TicketPrinter::send(const QByteArray& bytes, bool handshake,
                                           const QString& where) {
    const std::chrono::milliseconds bound = writeBound(bytes.size(), writePerByte);
    std::optional<QString> failure;
    if (handshake) {
        SerialPrinterLine line(KitchenOrder, m_stop);
        const HandshakeWrite written = writeWithHandshake(line, bytes, bound, m_stop);
        if (written.linesUnknown && !m_saidLinesUnknown) {
            m_saidLinesUnknown = true;
            qWarning("printer port %s cannot report its modem lines: printing without waiting "
                     "for DSR",
                     qPrintable(where));
        }
        failure = written.failure;
    } else {
        failure = writeAndWait(KitchenOrder, bytes, bound, m_stop);
    }
    if (failure)
        closePort();
    return failure;
}

PrintRunEnd TicketPrinter::run(const QList<QByteArray>& tickets, const PrinterSettings& settings,
                               const QString& devicePath) {
    const QString where = printerPortName(settings.portNumber) + u" (" + devicePath + u")";
    const std::optional<qint32> rate = printerRate(settings.rate);
    if (!rate)
        return {.failure = texts::printerBadRate + settings.rate, .boxed = true};

    closePort();
    // At most 201 probes 10 ms apart, and never much longer than that in all, however slowly
    // the device answers.
    const QDeadlineTimer probeTime(probePause * probes);
    bool found = printerPortExists(devicePath);
    for (int probe = 2; probe <= probes && !found && !probeTime.hasExpired(); ++probe) {
        if (m_stop.stop_requested())
            return {};
        QThread::msleep(static_cast<unsigned long>(probePause.count()));
        found = printerPortExists(devicePath);
    }
    if (!found) {
        qWarning("printer port %s not found: %lld ticket(s) not printed", qPrintable(where),
                 static_cast<long long>(tickets.size()));
        return {.failure = texts::printerNotFound + where, .boxed = false};
    }

    // Linux has no DTR/DSR flow control: the handshake is done here, on DSR, not by the driver.
    const bool handshake = settings.handshake != u"0";
    KitchenOrder.setPortName(devicePath);
    KitchenOrder.setBaudRate(*rate);
    KitchenOrder.setDataBits(QSerialPort::Data8);
    KitchenOrder.setParity(QSerialPort::NoParity);
    KitchenOrder.setStopBits(QSerialPort::OneStop);
    KitchenOrder.setFlowControl(QSerialPort::NoFlowControl);
    if (!KitchenOrder.open(QIODevice::ReadWrite))
        return {.failure = texts::printerOpenFailed + where + u": " + KitchenOrder.errorString(),
                .boxed = true};
    // Not every device has the modem lines (a pseudo-terminal has none): their failure is not
    // the printer's.
    KitchenOrder.setDataTerminalReady(handshake);
    KitchenOrder.setRequestToSend(handshake);
    KitchenOrder.clearError();

    for (const QByteArray& ticket : tickets) {
        std::optional<QString> failure = send(ticket, handshake, where);
        if (!failure)
            failure = send(cutSequence(), handshake, where);
        if (failure)
            return {.failure = texts::printerWriteFailed + where + u": " + *failure, .boxed = true};
    }
    return {};
}

} // namespace devices
