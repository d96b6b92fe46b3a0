// The table board part of the main window: the table button and the one board over the order
// board.
#include "app/U_OrderMain.h"

#include "platform/MessageSink.h"
#include "tables/TableTexts.h"
#include "tables/U_TableInfo.h"

void TfmOrderMain::btnTableClick() {
    if (!kitchenOptions().enabled(options::UseTableTag)) {
        m_messages.tell(platform::MessageIcon::Information,
                        tables::texts::notTableStore.toString());
        return;
    }
    // The table board reads the day's tags by the business date: without one it would show a
    // store with nobody seated.
    if (businessDate().isEmpty()) {
        m_messages.tell(platform::MessageIcon::Information,
                        tables::texts::tableBoardWaitsForDate.toString());
        return;
    }
    ShowTableBoard();
}

void TfmOrderMain::ShowTableBoard() {
    if (!m_tableBoard) {
        auto* board = new TfmTableInfo(
            TableBoardSeams{.gateway = m_gateway,
                            .stationName = stationName(),
                            .businessDate = businessDate(),
                            .messages = &m_messages,
                            .mainConfig = &MainConfig,
                            .runModal = m_seams.runModal,
                            .callPager = [this](const QString& number, const QString& mode) {
                                CallPager(number, mode);
                            }});
        board->setGeometry(geometry().left(), geometry().top(), width(), height());
        m_tableBoard = board;
    }
    m_tableBoard->show();
    m_tableBoard->raise();
    m_tableBoard->activateWindow();
}
