// The kitchen options part of the main window: reading them, laying the panels out to match,
// and the options window.
#include "app/U_OrderMain.h"

#include "board/BoardTexts.h"
#include "board/PanelLayout.h"
#include "board/U_FrameGrid.h"
#include "options/OptionReader.h"
#include "options/OptionTexts.h"
#include "options/PrinterHandshake.h"
#include "options/U_Option.h"
#include "platform/MessageSink.h"

#include <exception>

// The options are read for this station's name. On a read error the message is shown and nothing
// else changes: the current options, printer handshake and panel layout stay as they were.
void TfmOrderMain::LoadKitchenOptions() {
    const options::KitchenOptionsRead read =
        db::orNoAnswer(ZConnection.run([station = stationName()](db::Connection& connection) {
            return options::readKitchenOptions(connection, station);
        }));
    if (read.error) {
        m_messages.error(options::texts::readFailed + read.error->trimmed());
        return;
    }
    m_kitchenOptions = read.options;
    // The handshake is read only when printing on completion is on; otherwise m_printerHandshake
    // keeps whatever it held before.
    if (m_kitchenOptions.enabled(options::PrintOnFinish))
        m_printerHandshake = options::readPrinterHandshake(MainConfig);
    applyPanelLayout(board::panelLayout(m_kitchenOptions, m_state.store));
}

// The last panel (board::totalsPanel) is either laid out as the totals panel or laid out again
// like panel 1 as an order panel. After that, only panels 1 to layout.orderPanelCount get the
// number and bill captions; panels above that count keep the captions they had.
void TfmOrderMain::applyPanelLayout(const board::PanelLayout& layout) {
    board::TFrame1* lastPanel = orderPanel(board::totalsPanel);
    board::TFrame1* firstPanel = orderPanel(1);
    if (layout.totalsPanel) {
        if (lastPanel)
            lastPanel->layAsTotals(m_skinImages.frameType1);
    } else if (lastPanel && firstPanel) {
        lastPanel->layAsOrderPanel(*firstPanel, m_state.completedView, m_skinImages.frameBase0);
    }
    m_state.orderPanelCount = layout.orderPanelCount;
    for (int n = 1; n <= layout.orderPanelCount; ++n) {
        if (board::TFrame1* panel = orderPanel(n))
            panel->setCaptions(layout.numberCaption, layout.billCaption);
    }
}

// On the live board, scanning is paused while the window is open. Options saved in the window take
// effect through reloadOptions, which reruns LoadKitchenOptions. Any std::exception from the
// window is swallowed so that the refresh and the restart of scanning below still run.
void TfmOrderMain::btnOptionClick() {
    if (!m_state.completedView)
        setScanning(false);
    // The board is refreshed after the window closes, also when it failed.
    try {
        TfmOption dialog(OptionDialogSeams{.connection = &ZConnection,
                                           .stationName = stationName(),
                                           .messages = &m_messages,
                                           .mainConfig = &MainConfig,
                                           .runModal = m_seams.runModal,
                                           .reloadOptions = [this] { LoadKitchenOptions(); }});
        m_seams.runModal(dialog);
    } catch (const std::exception&) {
    }
    OrderWaitDataShow();
    if (!m_state.completedView)
        setScanning(true);
}
