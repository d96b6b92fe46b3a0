// The order board part of the main window: the six order panels, paging and the refresh cycle.
#include "app/U_OrderMain.h"

#include "board/AlertSound.h"
#include "board/U_FrameGrid.h"
#include "platform/FlatButton.h"
#include "platform/MessageSink.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <exception>

namespace {

const QString scanOnCaption = QStringLiteral("정지");
const QString scanOffCaption = QStringLiteral("스캔");
constexpr int lastPage = 10;
constexpr int panelsOnBoard = 6;

} // namespace

void TfmOrderMain::OrderPanelCreate() {
    const int boardWidth = width();
    const int boardHeight = height();
    const int top = Panel->height();
    try {
        for (int n = 1; n <= panelsOnBoard; ++n) {
            auto* host = new QFrame(this);
            host->setObjectName(QStringLiteral("PnlOrder%1").arg(n));
            host->setFrameShape(QFrame::NoFrame);
            host->setAutoFillBackground(true);
            QPalette palette = host->palette();
            palette.setColor(QPalette::Window, Qt::white);
            host->setPalette(palette);
            const int hostHeight = (boardHeight - top - 57) / 2;
            const int hostTop =
                n <= 3 ? top : m_orderHosts.at(n - 4)->y() + m_orderHosts.at(n - 4)->height();
            const int hostLeft = ((n - 1) % 3) * boardWidth / 3;
            host->setGeometry(hostLeft, hostTop, boardWidth / 3, hostHeight);

            auto* frame = new board::TFrame1(n, host);
            frame->setGeometry(host->rect());
            frame->showEmpty();
            if (m_orderType == u"1")
                frame->setPostpaid(true);
            m_orderHosts.append(host);
            m_orderPanels.append(frame);
            host->show();
            frame->show();
        }
    } catch (const std::exception& error) {
        m_messages.warning(u"[ERROR] OrderPanelCreate " + QString::fromLocal8Bit(error.what()));
    }
}

void TfmOrderMain::btnPreClick(int tag) {
    if (tag == 1) {
        if (m_currentPage <= 1)
            return;
        --m_currentPage;
    } else if (tag == 2) {
        if (m_currentPage >= lastPage)
            return;
        ++m_currentPage;
    }
    EdPageNo->setText(QString::number(m_currentPage));
    TimerData->stop();
    OrderWaitDataShow();
    TimerWait->stop();
    if (scanning())
        TimerData->start();
}

void TfmOrderMain::TimerDataTimer() {
    TimeLabel->setText(u"[ " + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss") +
                       u" ]");
    setStatus(QStringLiteral("데이터 스캔중"), Qt::yellow);
    TimerData->stop();
    OrderWaitDataShow();
    if (m_selectedPanel > 0) {
        if (board::TFrame1* selected = orderPanel(m_selectedPanel))
            selected->setPicture(m_skinImages.frameBase0);
        m_selectedPanel = 0;
    }
    // Whatever happened, the next tick comes a second after this one ended.
    TimerData->start();
}

void TfmOrderMain::TimerWaitTimer() {
    TimerData->start();
    TimerWait->stop();
}

void TfmOrderMain::btnStopClick() {
    if (m_completedView)
        return;
    if (scanning()) {
        TimerData->stop();
        TimerWait->stop();
        setStatus(QStringLiteral("데이터 스캔 정지"), Qt::red);
        btnStop->setText(scanOffCaption);
    } else {
        TimerData->start();
        btnStop->setText(scanOnCaption);
    }
}

void TfmOrderMain::OrderWaitDataShow() {
    m_pageWindow = board::pageWindow(m_currentPage, panelsOnBoard);
    SelSalYmd.clear();
    SelSalSeq.clear();
    SelProdCd.clear();
    SelBillText.clear();

    const board::BoardMode mode = m_completedView       ? board::BoardMode::CompletedView
                                  : m_orderType == u"1" ? board::BoardMode::Postpaid
                                                        : board::BoardMode::Prepaid;
    if (mode != board::BoardMode::CompletedView &&
        m_kitchenOptions.enabled(options::UseOrderSummary)) {
        ShowOrderTotals();
        m_pageWindow = board::pageWindow(m_currentPage, panelsOnBoard - 1);
    }

    board::RefreshRequest request;
    request.mode = mode;
    request.businessDate = m_businessDate;
    request.station = m_seams.stationName;
    request.postpaidStore = m_orderType == u"1";
    request.window = m_pageWindow;
    request.orderPanelCount =
        std::min<int>(m_orderPanelCount, static_cast<int>(m_orderPanels.size()));
    request.useWaitNo = m_kitchenOptions.enabled(options::UseWaitNo);
    request.useTableTag = m_kitchenOptions.enabled(options::UseTableTag);
    request.countNewOrders =
        m_kitchenOptions.enabled(options::AlertNewOrder) && m_orderType == u"0";

    const board::RefreshResult result = board::readOrders(ZConnection, request);
    for (qsizetype i = 0; i < result.orders.size(); ++i)
        m_orderPanels.at(i)->showOrder(result.orders.at(i));
    if (result.error) {
        m_messages.warning(u"[ERROR] OrderWaitDataShow " + *result.error);
        return;
    }
    if (result.newOrderCount) {
        if (board::newOrdersArrived(m_paidOrderCount, *result.newOrderCount))
            PlayAlertSound(QString::fromLatin1(board::alertSoundName));
        m_paidOrderCount = *result.newOrderCount;
    }
    for (qsizetype i = result.orders.size(); i < request.orderPanelCount; ++i)
        m_orderPanels.at(i)->showEmpty();
}

// The totals of open items on panel 6; not built yet.
void TfmOrderMain::ShowOrderTotals() {}

void TfmOrderMain::PrepareSoundFolder() {
    board::PrepareSoundFolder(m_seams.programFolder);
}

void TfmOrderMain::PlayAlertSound(const QString& name) {
    board::PlayAlertSound(m_seams.programFolder, name, *m_soundPlayer);
}
