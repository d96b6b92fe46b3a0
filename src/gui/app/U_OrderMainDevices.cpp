// The kitchen devices part of the main window: the pager's port, its call box and the order
// panels' number captions; the print queue, the tickets of a completion and the print run.
#include "app/U_OrderMain.h"

#include "board/U_FrameGrid.h"
#include "devices/ComPortNames.h"
#include "devices/DeviceTexts.h"
#include "devices/DeviceThread.h"
#include "devices/PagerConfig.h"
#include "platform/ClickableLabel.h"
#include "platform/MessageSink.h"

#include <QLabel>
#include <QLineEdit>

// Start-up: the pager transmitter's port from Config.Ini, opened once for the whole run; the
// panels' number captions call the pager of the order they show.
void TfmOrderMain::OpenPagerPort() {
    m_controller->openPager();
    for (int number = 1; number <= board::panelsOnBoard; ++number) {
        if (board::TFrame1* panel = orderPanel(number))
            connect(panel->Label1, &platform::ClickableLabel::clicked, this,
                    [this, number] { Label1Click(number); });
    }
}

void TfmOrderMain::CallPager(const QString& number, const QString& mode) {
    m_controller->callPager(number, mode == u"2" ? devices::PagerCommand::Cancel
                                                 : devices::PagerCommand::Call);
}

void TfmOrderMain::btnBellSendClick() {
    if (edBellNo->text().isEmpty())
        return;
    CallPager(edBellNo->text(), QStringLiteral("1"));
    edBellNo->clear();
    setFocus(); // the keys go back to the board
}

void TfmOrderMain::btnBellDeleteClick() {
    if (edBellNo->text().isEmpty())
        return;
    CallPager(edBellNo->text(), QStringLiteral("2"));
    edBellNo->clear();
    setFocus();
}

void TfmOrderMain::Label1Click(int panelNumber) {
    m_controller->callPanelPager(panelNumber);
}

void TfmOrderMain::showPrinterState() {
    const devices::PrinterState& printer = m_controller->printerState();
    QString text;
    QColor colour = Qt::white;
    switch (printer.kind) {
    case devices::PrinterState::Kind::Idle:
        break;
    case devices::PrinterState::Kind::Printing:
        text = devices::texts::printerPrinting.arg(printer.ticketsPending);
        break;
    case devices::PrinterState::Kind::Failed:
        text = devices::texts::printerFailedAt.arg(printer.failedAt.toString(u"HH:mm:ss"));
        colour = QColor(0xff, 0x60, 0x60);
        break;
    }
    PrinterLabel->setText(text);
    QPalette palette = PrinterLabel->palette();
    palette.setColor(QPalette::WindowText, colour);
    PrinterLabel->setPalette(palette);
}
