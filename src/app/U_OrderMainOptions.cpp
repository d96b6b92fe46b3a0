// The kitchen options part of the main window: reading them, laying the panels out to match,
// and the options window.
#include "app/U_OrderMain.h"

#include "app/U_IniInfo.h"
#include "board/U_FrameGrid.h"
#include "db/DbError.h"
#include "options/OptionReader.h"
#include "options/U_Option.h"
#include "platform/FlatButton.h"
#include "platform/MessageSink.h"

#include <QPushButton>
#include <QTimer>

#include <exception>

namespace {

constexpr int totalsPanel = 6;

} // namespace

void TfmOrderMain::LoadKitchenOptions() {
    try {
        options::readKitchenOptions(ZConnection, m_seams.stationName, m_kitchenOptions);
        if (m_kitchenOptions.enabled(options::PrintOnFinish)) {
            IniFileSwitch optionIni(MainConfig, QStringLiteral("Option.ini"));
            m_printerHandshake = MainConfig.ReadString(
                QStringLiteral("KITCHEN_PRINT"), QStringLiteral("DTR_DSR"), QStringLiteral("0"));
        }

        board::TFrame1* lastPanel = orderPanel(totalsPanel);
        board::TFrame1* firstPanel = orderPanel(1);
        if (m_kitchenOptions.enabled(options::UseOrderSummary)) {
            if (lastPanel)
                lastPanel->layAsTotals(m_skinImages.frameType1);
            m_orderPanelCount = totalsPanel - 1;
        } else {
            if (lastPanel && firstPanel)
                lastPanel->layAsOrderPanel(*firstPanel, m_completedView, m_skinImages.frameBase0);
            m_orderPanelCount = totalsPanel;
        }

        const bool waitNo = m_kitchenOptions.enabled(options::UseWaitNo);
        const bool tableTag = m_kitchenOptions.enabled(options::UseTableTag);
        const QString numberCaption =
            waitNo || tableTag ? QStringLiteral("대기번호") : QStringLiteral("주문번호");
        const QString billCaption =
            tableTag || m_orderType == u"1" ? QStringLiteral("테이블") : QStringLiteral("영수증");
        for (int n = 1; n <= m_orderPanelCount; ++n) {
            if (board::TFrame1* panel = orderPanel(n))
                panel->setCaptions(numberCaption, billCaption);
        }
    } catch (const db::DbError& error) {
        m_messages.error(u"[ERROR]키오스크 옵션 리딩실패\r\n" + error.message().trimmed());
    }
}

void TfmOrderMain::btnOptionClick() {
    if (!m_completedView) {
        TimerData->stop();
        TimerWait->stop();
        setStatus(QStringLiteral("데이터 스캔 정지"), Qt::red);
        btnStop->setText(QStringLiteral("스캔"));
    }
    // The board is refreshed after the window closes, also when it failed.
    try {
        TfmOption dialog(OptionDialogSeams{.connection = &ZConnection,
                                           .stationName = m_seams.stationName,
                                           .messages = &m_messages,
                                           .mainConfig = &MainConfig,
                                           .runModal = m_seams.runModal,
                                           .reloadOptions = [this] { LoadKitchenOptions(); }});
        m_seams.runModal(dialog);
    } catch (const std::exception&) {
    }
    OrderWaitDataShow();
    if (!m_completedView) {
        TimerData->start();
        btnStop->setText(QStringLiteral("정지"));
    }
}
