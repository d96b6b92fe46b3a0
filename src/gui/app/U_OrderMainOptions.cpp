// The kitchen options part of the main window: the panels laid out to the controller's options,
// and the options window.
#include "app/U_OrderMain.h"

#include "board/PanelLayout.h"
#include "board/U_FrameGrid.h"
#include "options/U_Option.h"

#include <exception>

void TfmOrderMain::applyPanelLayout(const board::PanelLayout& layout) {
    board::TFrame1* lastPanel = orderPanel(board::totalsPanel);
    board::TFrame1* firstPanel = orderPanel(1);
    if (layout.totalsPanel) {
        if (lastPanel)
            lastPanel->layAsTotals(m_skinImages.frameType1);
    } else if (lastPanel && firstPanel) {
        lastPanel->layAsOrderPanel(*firstPanel, state().completedView, m_skinImages.frameBase0);
    }
    for (int n = 1; n <= layout.orderPanelCount; ++n) {
        if (board::TFrame1* panel = orderPanel(n))
            panel->setCaptions(layout.numberCaption, layout.billCaption);
    }
}

// A window the cook opened: it waits for the cook, and the board's refresh waits with it.
void TfmOrderMain::btnOptionClick() {
    m_controller->pause();
    // The board is refreshed after the window closes, also when it failed.
    try {
        TfmOption dialog(
            OptionDialogSeams{.gateway = m_gateway,
                              .stationName = stationName(),
                              .stationNameNote = m_stationNameNote,
                              .messages = &m_messages,
                              .mainConfig = &MainConfig,
                              .runModal = m_seams.runModal,
                              .reloadOptions = [this] { m_controller->loadOptions(); }},
            // Owned by the board: it is placed exactly over the board, also when the board is
            // not the active window (keys and the call box decide the focus now).
            this);
        m_seams.runModal(dialog);
    } catch (const std::exception&) {
    }
    m_controller->resume();
}
