// The kitchen devices part of the main window: the pager's port, its call box and the order
// panels' number captions; the print queue, the tickets of a completion and the print run.
#include "app/U_OrderMain.h"

#include "board/U_FrameGrid.h"
#include "devices/ComPortNames.h"
#include "devices/DeviceTexts.h"
#include "devices/PagerConfig.h"
#include "devices/PagerPort.h"
#include "devices/SerialIo.h"
#include "devices/TicketPrinter.h"
#include "platform/ClickableLabel.h"
#include "platform/MessageSink.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

#include <chrono>

struct TfmOrderMain::KitchenDevices {
    devices::PagerPort pager;
    devices::TicketPrinter printer;
};

TfmOrderMain::KitchenDevices& TfmOrderMain::kitchenDevices() {
    if (!m_devices)
        m_devices = std::make_shared<KitchenDevices>();
    return *m_devices;
}

// Start-up: the pager transmitter's port from Config.Ini, opened once for the whole run; the
// panels' number captions call the pager of the order they show.
void TfmOrderMain::OpenPagerPort() {
    const devices::PagerConfig config = devices::readPagerConfig(MainConfig);
    if (config.configured &&
        !kitchenDevices().pager.open(devices::serialDevicePath(MainConfig, config.portName),
                                     config.rate))
        m_messages.warning(devices::texts::pagerOpenFailed.toString());
    for (int number = 1; number <= board::panelsOnBoard; ++number) {
        if (board::TFrame1* panel = orderPanel(number))
            connect(panel->Label1, &platform::ClickableLabel::clicked, this,
                    [this, number] { Label1Click(number); });
    }
}

void TfmOrderMain::CallPager(const QString& number, const QString& mode) {
    const devices::PagerCommand command =
        mode == u"2" ? devices::PagerCommand::Cancel : devices::PagerCommand::Call;
    if (!kitchenDevices().pager.call(number, command))
        m_messages.warning(devices::texts::pagerCallFailed.toString());
}

void TfmOrderMain::btnBellSendClick() {
    if (edBellNo->text().isEmpty())
        return;
    CallPager(edBellNo->text(), QStringLiteral("1"));
    edBellNo->clear();
}

void TfmOrderMain::btnBellDeleteClick() {
    if (edBellNo->text().isEmpty())
        return;
    CallPager(edBellNo->text(), QStringLiteral("2"));
    edBellNo->clear();
}

// An empty panel (or one without a number) calls nobody.
void TfmOrderMain::Label1Click(int panelNumber) {
    const board::TFrame1* panel = orderPanel(panelNumber);
    if (!panel)
        return;
    const QString number = panel->EdOrderNo->text();
    bool whole = false;
    if (!number.isEmpty() && number.trimmed().toInt(&whole) > 0 && whole)
        CallPager(number, QStringLiteral("1"));
}

// Start-up: the queue starts empty; the printer's port stays closed until the first run.
void TfmOrderMain::CreatePrintQueue() {
    PrintQueue.clear();
    kitchenDevices();
}

// A committed completion's tickets: they join the queue and the next run prints them.
void TfmOrderMain::QueueTickets(const QList<QByteArray>& tickets) {
    PrintQueue.append(tickets);
    TimerPrint->start();
}

void TfmOrderMain::TimerPrintTimer() {
    TimerPrint->stop();
    const options::TKitchenOpt& printer = kitchenOptions()[options::PrintOnFinish];
    const std::optional<QString> error = kitchenDevices().printer.run(
        PrintQueue,
        {.portNumber = printer.IntValue, .rate = printer.StrValue, .handshake = m_printerHandshake},
        MainConfig);
    if (error)
        m_messages.error(*error);
}
