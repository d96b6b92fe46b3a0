/*
 * Drives the pager transmitter's serial port, which is set up once on open and then sent one frame
 * per call. The constructor stops anything the transmitter sends back from being read. Each call
 * is bounded by the frame's length and can be cut short by the stop token.
 */
#include "devices/PagerPort.h"

#include "devices/SerialIo.h"

#include <utility>

namespace devices {

namespace {

using namespace std::chrono_literals;

constexpr auto writePerByte = 100ms;

} // namespace

PagerPort::PagerPort(std::stop_token stop)
    : m_stop(std::move(stop)) {
    ComPortBellSend.setObjectName(QStringLiteral("ComPortBellSend"));
    ignoreInput(ComPortBellSend);
}

bool PagerPort::open(const QString& devicePath, qint32 rate) {
    if (devicePath.isEmpty())
        return false;
    // Every setting is applied before open, so the port opens already configured.
    ComPortBellSend.setPortName(devicePath);
    ComPortBellSend.setBaudRate(rate);
    ComPortBellSend.setDataBits(QSerialPort::Data8);
    ComPortBellSend.setParity(QSerialPort::NoParity);
    ComPortBellSend.setStopBits(QSerialPort::OneStop);
    ComPortBellSend.setFlowControl(QSerialPort::NoFlowControl);
    if (!ComPortBellSend.open(QIODevice::ReadWrite))
        return false;
    // A device without modem lines (a pseudo-terminal) refuses these; that is no failure.
    ComPortBellSend.setDataTerminalReady(false);
    ComPortBellSend.setRequestToSend(false);
    // The refused DTR and RTS settings can leave an error on the port. Clearing it keeps that
    // refusal from being taken as a failure.
    ComPortBellSend.clearError();
    return true;
}

bool PagerPort::call(QStringView number, PagerCommand command) {
    const std::optional<QByteArray> frame = pagerFrame(number, command);
    // An unparsable number is rejected before the port is even checked.
    if (!frame || !ComPortBellSend.isOpen())
        return false;
    // A frame such as "#0012\x03" is 6 bytes, which gives a per-byte part of 600 ms. writeAndWait
    // returns an error text, so no text means the frame was sent.
    return !writeAndWait(ComPortBellSend, *frame, writeBound(frame->size(), writePerByte), m_stop);
}

} // namespace devices
