// The order board part of the main window: the six order panels, paging and the refresh cycle.
#include "app/U_OrderMain.h"

#include "board/AlertSound.h"
#include "board/BoardTexts.h"
#include "board/RecallDialog.h"
#include "board/U_FrameGrid.h"
#include "platform/FlatButton.h"
#include "platform/MessageSink.h"

#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <exception>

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
            const int hostHeight = (boardHeight - top - 57) / 2;
            const int hostTop =
                n <= 3 ? top : m_orderHosts.at(n - 4)->y() + m_orderHosts.at(n - 4)->height();
            const int hostLeft = ((n - 1) % 3) * boardWidth / 3;
            host->setGeometry(hostLeft, hostTop, boardWidth / 3, hostHeight);

            auto* frame = new board::TFrame1(n, host);
            frame->setGeometry(host->rect());
            frame->showEmpty();
            wireOrderActions(*frame);
            if (state().store == board::StoreKind::Postpaid)
                frame->setPostpaid(true);
            m_orderHosts.append(host);
            m_orderPanels.append(frame);
            host->show();
            frame->show();
        }
        // Drawn over the panel's edges; touches go through it to the panel.
        m_selectionFrame = new QFrame(this);
        m_selectionFrame->setObjectName(QStringLiteral("SelectionFrame"));
        m_selectionFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_selectionFrame->setStyleSheet(QStringLiteral(
            "#SelectionFrame { border: 5px solid #00c8ff; background: transparent; }"));
        m_selectionFrame->hide();
    } catch (const std::exception& error) {
        m_messages.warning(u"[ERROR] OrderPanelCreate " + QString::fromLocal8Bit(error.what()));
    }
}

// The controller's state on the widgets. Every change arrives as a signal; the window keeps no
// state of its own besides the widgets.
void TfmOrderMain::wireController() {
    board::BoardController& board = *m_controller;
    connect(&board, &board::BoardController::statusChanged, this, &TfmOrderMain::setStatus);
    connect(&board, &board::BoardController::businessDateRead, EdDate, &QLabel::setText);
    connect(&board, &board::BoardController::timeShown, TimeLabel, &QLabel::setText);
    connect(&board, &board::BoardController::pageChanged, this,
            [this](int page) { EdPageNo->setText(QString::number(page)); });
    connect(&board, &board::BoardController::scanningChanged, this, [this](bool on) {
        btnStop->setText(
            (on ? board::texts::scanOnCaption : board::texts::scanOffCaption).toString());
    });
    connect(&board, &board::BoardController::layoutChanged, this, &TfmOrderMain::applyPanelLayout);
    connect(&board, &board::BoardController::viewSwitched, this, &TfmOrderMain::showView);
    connect(&board, &board::BoardController::panelShown, this, [this](int number) {
        if (board::TFrame1* panel = orderPanel(number))
            if (const board::PanelOrder* order = m_controller->panelOrder(number))
                panel->showOrder(*order);
    });
    connect(&board, &board::BoardController::panelEmptied, this, [this](int number) {
        if (board::TFrame1* panel = orderPanel(number))
            panel->showEmpty();
    });
    connect(&board, &board::BoardController::panelAgeChanged, this, [this](int number) {
        if (board::TFrame1* panel = orderPanel(number))
            panel->showAge(m_controller->panelAge(number));
    });
    connect(&board, &board::BoardController::totalsRead, this, [this](const db::ResultSet& lines) {
        if (board::TFrame1* totals = orderPanel(board::totalsPanel))
            totals->showTotals(lines);
    });
    connect(&board, &board::BoardController::selectionChanged, this, &TfmOrderMain::showSelection);
    connect(&board, &board::BoardController::recallAsked, this, &TfmOrderMain::showRecall);
    connect(&board, &board::BoardController::printerStateChanged, this,
            &TfmOrderMain::showPrinterState);
    // The server has not answered for a while: the status says so, without a box.
    connect(&ZConnection, &db::Worker::notAnswering, &board,
            &board::BoardController::serverNotAnswering);
}

// The selected panel carries the selected picture, a frame plain to see from a distance and
// the only highlighted line.
void TfmOrderMain::showSelection(int from, int to) {
    for (board::TFrame1* panel : std::as_const(m_orderPanels)) {
        if (panel->panelNumber() != to)
            panel->clearHighlight();
    }
    if (!m_selectionFrame)
        return;
    const board::Selection& selection = m_controller->selection();
    if (to > 0 && to <= m_orderHosts.size()) {
        if (board::TFrame1* selected = orderPanel(to)) {
            if (selection.row >= 0)
                selected->DBGrid1->selectRow(selection.row);
            else
                selected->clearHighlight();
        }
        m_selectionFrame->setGeometry(m_orderHosts.at(to - 1)->geometry());
        m_selectionFrame->raise();
        m_selectionFrame->show();
    } else {
        m_selectionFrame->hide();
    }
    if (from > 0 && from != to) {
        if (board::TFrame1* previous = orderPanel(from))
            previous->setPicture(restingPicture(from));
    }
    if (to > 0) {
        if (board::TFrame1* selected = orderPanel(to))
            selected->setPicture(m_skinImages.frameBase1);
    }
}

QImage TfmOrderMain::restingPicture(int panel) const {
    if (state().completedView)
        return m_skinImages.frameType2;
    if (panel == board::totalsPanel && board::showsOrderTotals(state(), kitchenOptions()))
        return m_skinImages.frameType1;
    return m_skinImages.frameBase0;
}

void TfmOrderMain::keyPressEvent(QKeyEvent* event) {
    // A key held down repeats: on a keyboard, "complete" held would complete the order that the
    // refresh brings into the panel next. A bump bar's key never repeats.
    if (event->isAutoRepeat() && m_controller->keyMap().actionFor(event->keyCombination())) {
        event->accept();
        return;
    }
    if (const std::optional<board::KeyAction> action =
            m_controller->keyMap().actionFor(event->keyCombination())) {
        m_controller->keyPressed(*action);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The recall list over the board; the chosen completion, taken at the press, goes back to the
// controller.
void TfmOrderMain::showRecall() {
    board::RecallDialog dialog(m_controller->recallList(), m_controller->keyMap(), this);
    m_seams.runModal(dialog);
    if (const board::RecentCompletion* chosen = dialog.chosen())
        m_controller->recall(chosen->journal.salSeq, chosen->journal.at);
    // Without a window manager nobody hands the keyboard back to the board.
    activateWindow();
    setFocus();
}

void TfmOrderMain::btnPreClick(int tag) {
    m_controller->turnPage(board::PageTurn(tag));
}

void TfmOrderMain::btnStopClick() {
    m_controller->switchScanning();
}

void TfmOrderMain::OrderWaitDataShow() {
    m_controller->refresh();
}

void TfmOrderMain::PrepareSoundFolder() {
    board::PrepareSoundFolder(m_seams.programFolder);
}
