// The order board part of the main window: the six order panels, paging and the refresh cycle.
#include "app/U_OrderMain.h"

#include "board/AlertSound.h"
#include "board/BoardTexts.h"
#include "board/U_FrameGrid.h"
#include "platform/FlatButton.h"
#include "platform/MessageSink.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <exception>

// Lays the panels out in rows of three under the caption Panel, each a third of the board wide. A
// thrown exception is reported as a warning, and the panels already appended stay on the board.
void TfmOrderMain::OrderPanelCreate() {
    const int boardWidth = width();
    const int boardHeight = height();
    const int top = Panel->height();
    try {
        for (int n = 1; n <= board::panelsOnBoard; ++n) {
            auto* host = new QFrame(this);
            host->setObjectName(QStringLiteral("PnlOrder%1").arg(n));
            host->setFrameShape(QFrame::NoFrame);
            host->setAutoFillBackground(true);
            QPalette palette = host->palette();
            palette.setColor(QPalette::Window, Qt::white);
            host->setPalette(palette);
            // Two rows share the height left after the caption and a 57-pixel strip: with a
            // 768-high board and a 60-high caption, (768 - 60 - 57) / 2 = 325.
            const int hostHeight = (boardHeight - top - 57) / 2;
            // Panel n above 3 sits right under panel n - 3, which is m_orderHosts index n - 4, so
            // the first row must already be placed.
            const int hostTop =
                n <= 3 ? top : m_orderHosts.at(n - 4)->y() + m_orderHosts.at(n - 4)->height();
            // The multiplication comes before the division: panel 3 starts at 2 * 1024 / 3 = 682,
            // and panel 5 at 1024 / 3 = 341.
            const int hostLeft = ((n - 1) % 3) * boardWidth / 3;
            host->setGeometry(hostLeft, hostTop, boardWidth / 3, hostHeight);

            auto* frame = new board::TFrame1(n, host);
            frame->setGeometry(host->rect());
            frame->showEmpty();
            wireOrderActions(*frame);
            if (m_state.store == board::StoreKind::Postpaid)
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

// turnedPage gives back the same page at either end, and then nothing is refreshed. Otherwise the
// new page is read at once. Both timers stop, which also cuts short a pause from TimerWait, and
// the tick resumes only while scanning.
void TfmOrderMain::btnPreClick(int tag) {
    const int page = board::turnedPage(m_state.page, board::PageTurn(tag));
    if (page == m_state.page)
        return;
    m_state.page = page;
    EdPageNo->setText(QString::number(page));
    TimerData->stop();
    OrderWaitDataShow();
    TimerWait->stop();
    if (m_state.scanning)
        TimerData->start();
}

void TfmOrderMain::TimerDataTimer() {
    // Only one refresh runs at a time; refreshEnded starts the tick again once the answer is in.
    TimerData->stop();
    // The refresh still out restarts the tick when it ends.
    if (m_refreshPending)
        return;
    if (m_health.trouble() == board::RefreshHealth::Trouble::None)
        setStatus(board::texts::statusScanning, Qt::yellow);
    OrderWaitDataShow();
    // The selected panel goes back to its plain picture because OrderWaitDataShow has just cleared
    // the selection.
    if (m_selectedPanel > 0) {
        if (board::TFrame1* selected = orderPanel(m_selectedPanel))
            selected->setPicture(m_skinImages.frameBase0);
        m_selectedPanel = 0;
    }
}

void TfmOrderMain::TimerWaitTimer() {
    // The end of a pause: the data tick runs again and the pause timer fires once.
    TimerData->start();
    TimerWait->stop();
}

void TfmOrderMain::setScanning(bool on) {
    m_state.scanning = on;
    if (on) {
        TimerData->start();
        btnStop->setText(board::texts::scanOnCaption.toString());
    } else {
        TimerData->stop();
        TimerWait->stop();
        setStatus(board::texts::statusStopped, Qt::red);
        btnStop->setText(board::texts::scanOffCaption.toString());
    }
}

void TfmOrderMain::btnStopClick() {
    if (!m_state.completedView)
        setScanning(!m_state.scanning);
}

void TfmOrderMain::OrderWaitDataShow() {
    clearSelection();
    // The database answers on its own thread; a newer refresh (paging, the options window, an
    // action) makes this one's answers stale.
    const quint64 generation = ++m_refreshGeneration;
    if (board::showsOrderTotals(m_state, m_kitchenOptions))
        ShowOrderTotals(generation);
    const board::RefreshRequest request =
        board::refreshRequest(m_state, m_kitchenOptions, m_businessDate, stationName(),
                              static_cast<int>(m_orderPanels.size()));
    m_pageWindow = request.window;

    m_refreshPending = true;
    ZConnection.post(
        [request](db::Connection& connection) { return board::readOrders(connection, request); },
        [this, generation,
         panels = request.orderPanelCount](std::optional<board::RefreshResult> result) {
            refreshEnded(generation, panels, std::move(result));
        });
}

void TfmOrderMain::refreshEnded(quint64 generation, int panels,
                                std::optional<board::RefreshResult> result) {
    // A stale answer changes nothing. The newer request that superseded it clears m_refreshPending
    // when it ends.
    if (generation != m_refreshGeneration)
        return;
    m_refreshPending = false;
    if (!result) {
        refreshFailed(db::noAnswerMessage.toString(), db::FailureKind::NoAnswer);
    } else {
        // Rows that arrived are shown even when the read also reports an error. The panels left
        // over are emptied only on success.
        for (qsizetype i = 0; i < result->orders.size(); ++i)
            m_orderPanels.at(i)->showOrder(result->orders.at(i));
        if (result->error) {
            refreshFailed(*result->error, result->errorKind);
        } else {
            const QDateTime now = QDateTime::currentDateTime();
            TimeLabel->setText(u"[ " + now.toString(u"yyyy-MM-dd HH:mm:ss") + u" ]");
            // The status turns back to running only when the health record says so.
            if (m_health.succeeded(now))
                setStatus(board::texts::statusRunning, Qt::yellow);
            // The paid-order count is updated whenever the answer carries one. The alert sound
            // plays only when newOrdersArrived finds an increase over the last count.
            if (result->newOrderCount) {
                if (board::newOrdersArrived(m_state.paidOrderCount, *result->newOrderCount))
                    PlayAlertSound(QString::fromLatin1(board::alertSoundName));
                m_state.paidOrderCount = *result->newOrderCount;
            }
            for (qsizetype i = result->orders.size(); i < panels; ++i)
                m_orderPanels.at(i)->showEmpty();
        }
    }
    // Whatever happened, the next tick comes a second after this refresh ended (after the box,
    // when one was shown).
    if (m_state.scanning && !TimerWait->isActive())
        TimerData->start();
}

// One box per outage; while it lasts the status says what the board does and how old the
// panels are, and every tick tries again (reconnecting when the link broke).
void TfmOrderMain::refreshFailed(const QString& message, db::FailureKind kind) {
    // failed() decides whether this is the first failure of an outage; only then does the warning
    // box appear, while the red status is refreshed every time.
    const bool first = m_health.failed(kind);
    showTrouble();
    if (first)
        m_messages.warning(board::texts::refreshFailed + message);
}

void TfmOrderMain::showTrouble() {
    setStatus(board::troubleStatus(m_health.trouble(), m_health.lastGood()), Qt::red);
}

void TfmOrderMain::PrepareSoundFolder() {
    board::PrepareSoundFolder(m_seams.programFolder);
}

void TfmOrderMain::PlayAlertSound(const QString& name) {
    board::PlayAlertSound(m_seams.programFolder, name, *m_soundPlayer);
}
