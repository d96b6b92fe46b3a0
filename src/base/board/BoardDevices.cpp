// The board controller's kitchen devices: the pager transmitter and the ticket printer, both on
// threads of their own (devices::DeviceThread), so that no call or print run holds up a touch.
#include "board/BoardController.h"

#include "devices/ComPortNames.h"
#include "devices/DeviceTexts.h"
#include "devices/DeviceThread.h"
#include "devices/PagerConfig.h"
#include "platform/MessageSink.h"
#include "platform/U_IniInfo.h"

#include <utility>

namespace board {

const devices::PrinterState& BoardController::printerState() const {
    static const devices::PrinterState none;
    return m_seams.devices ? m_seams.devices->printerState() : none;
}

void BoardController::openPager() {
    if (!m_seams.devices || !m_seams.ini)
        return;
    const devices::PagerConfig config = devices::readPagerConfig(*m_seams.ini);
    if (!config.configured)
        return;
    m_seams.devices->openPager(
        devices::serialDevicePath(*m_seams.ini, config.portName), config.rate, [this](bool opened) {
            if (!opened)
                tell(platform::MessageIcon::Warning, devices::texts::pagerOpenFailed.toString());
        });
}

void BoardController::callPager(const QString& number, devices::PagerCommand command) {
    if (!m_seams.devices)
        return;
    m_seams.devices->callPager(number, command, [this](bool sent) {
        if (!sent)
            tell(platform::MessageIcon::Warning, devices::texts::pagerCallFailed.toString());
    });
}

void BoardController::callPanelPager(int panel) {
    const PanelOrder* order = panelOrder(panel);
    if (!order)
        return;
    bool whole = false;
    if (order->orderNo.trimmed().toInt(&whole) > 0 && whole)
        callPager(order->orderNo, devices::PagerCommand::Call);
}

// A run of its own for each batch: the batch of one action is never mixed with another's, and
// a batch whose action failed was never handed over.
void BoardController::print(devices::FinishTicketsRead read) {
    if (read.omittedTickets > 0)
        tell(platform::MessageIcon::Warning,
             devices::texts::ticketsOmitted + QString::number(read.omittedTickets));
    QList<QByteArray> tickets = std::move(read.tickets);
    if (tickets.isEmpty() || !m_seams.devices || !m_seams.ini)
        return;
    const options::TKitchenOpt& printer = m_options[options::PrintOnFinish];
    const devices::PrinterSettings settings{
        .portNumber = printer.IntValue, .rate = printer.StrValue, .handshake = m_printerHandshake};
    const QString device =
        devices::serialDevicePath(*m_seams.ini, devices::printerPortName(printer.IntValue));
    m_seams.devices->print(std::move(tickets), settings, device,
                           [this](const std::optional<QString>& error) {
                               if (error)
                                   tell(platform::MessageIcon::Error, *error);
                           });
}

} // namespace board
