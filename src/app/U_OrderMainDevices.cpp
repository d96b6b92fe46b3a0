// The kitchen devices part of the main window: the pager's port, its call box and the order
// panels' number captions; the print queue, the tickets of a completion and the print run.
#include "app/U_OrderMain.h"

#include "board/U_FrameGrid.h"
#include "devices/ComPortNames.h"
#include "devices/DeviceTexts.h"
#include "devices/FinishTickets.h"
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

// Tickets of a completion that did not start its run belong to work that was rolled back: they
// are dropped, never printed. The completion drops them itself (DropQueuedTickets); a batch
// left behind all the same is dropped here, so that the wait below never waits for ever.
void TfmOrderMain::WaitForEmptyPrintQueue() {
    using namespace std::chrono_literals;
    while (!PrintQueue.isEmpty()) {
        if (!TimerPrint->isActive() && !m_printing) {
            PrintQueue.clear();
            break;
        }
        devices::pauseLive(10ms);
    }
}

void TfmOrderMain::MakeFinishTickets(int mode, const QString& salYmd, const QString& salSeq,
                                     const QString& extraFilter) {
    WaitForEmptyPrintQueue();
    const devices::FinishTicketRequest request{
        .mode = mode,
        .salYmd = salYmd,
        .salSeq = salSeq,
        .extraFilter = extraFilter,
        .station = stationName(),
        .postpaidStore = m_state.store == board::StoreKind::Postpaid,
        .waitNumber = m_kitchenOptions.enabled(options::UseWaitNo) ||
                      m_kitchenOptions.enabled(options::UseTableTag),
        .billText = SelBillText,
        .printTime = QDateTime::currentDateTime()};
    // A failed read (or a server that never answered) queues what was built before the failure
    // and says nothing.
    if (const std::optional<devices::FinishTicketsRead> read =
            ZConnection.run([request](db::Connection& connection) {
                return devices::readFinishTickets(connection, request);
            })) {
        PrintQueue.append(read->tickets);
        if (read->omittedTickets > 0)
            m_messages.warning(devices::texts::ticketsOmitted +
                               QString::number(read->omittedTickets));
    }
}

void TfmOrderMain::DropQueuedTickets() {
    PrintQueue.clear();
}

void TfmOrderMain::TimerPrintTimer() {
    TimerPrint->stop();
    const options::TKitchenOpt& printer = m_kitchenOptions[options::PrintOnFinish];
    m_printing = true;
    const std::optional<QString> error = kitchenDevices().printer.run(
        PrintQueue,
        {.portNumber = printer.IntValue, .rate = printer.StrValue, .handshake = m_printerHandshake},
        MainConfig);
    m_printing = false;
    if (error)
        m_messages.error(*error);
}
