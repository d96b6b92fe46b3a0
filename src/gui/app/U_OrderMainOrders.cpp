// The order processing part of the main window: the panels' touches and keys go to the
// controller; the completed-orders view is laid out here.
#include "app/U_OrderMain.h"

#include "board/U_FrameGrid.h"
#include "orders/OrderStatements.h"
#include "orders/OrderTexts.h"
#include "platform/FlatButton.h"

#include <QLabel>
#include <QTableView>

#include <utility>

void TfmOrderMain::wireOrderActions(board::TFrame1& panel) {
    const int number = panel.panelNumber();
    connect(panel.DBGrid1, &QTableView::clicked, this,
            [this, number](const QModelIndex& index) { DBGridOnCellClick(number, index.row()); });
    for (platform::FlatButton* key : {panel.btnCancel, panel.btnOK, panel.btnDelete})
        connect(key, &QPushButton::clicked, this,
                [this, number, key] { ItemButtonClick(number, key->tag()); });
    connect(panel.btnAllOK, &QPushButton::clicked, this,
            [this, number] { OrderCompleteClick(number); });
}

void TfmOrderMain::DBGridOnCellClick(int panelNumber, int row) {
    m_controller->touchLine(panelNumber, row);
}

// A panel's item keys act only on a line touched on that panel (the controller decides).
void TfmOrderMain::ItemButtonClick(int panelNumber, int code) {
    m_controller->panelKey(panelNumber, static_cast<orders::statements::ItemCode>(code));
}

void TfmOrderMain::OrderCompleteClick(int panelNumber) {
    m_controller->completeKey(panelNumber);
}

void TfmOrderMain::btnFinishClick() {
    m_controller->switchView();
}

void TfmOrderMain::showView(bool completedView) {
    if (completedView) {
        board::TFrame1* first = orderPanel(1);
        for (board::TFrame1* panel : std::as_const(m_orderPanels))
            panel->layAsCompleted(*first, m_skinImages.frameType2);
        Panel->setText(orders::texts::completedTitle.toString());
        // The scan switch does nothing in this view; the recall takes its place.
        btnStop->hide();
        btnRecall->show();
    } else {
        btnRecall->hide();
        btnStop->show();
        const bool postpaid = state().store == board::StoreKind::Postpaid;
        for (board::TFrame1* panel : std::as_const(m_orderPanels))
            panel->layAsBoard(postpaid, m_skinImages.frameBase0);
        Panel->setText(orders::texts::boardTitle.toString());
    }
    lbTitle->setText(Panel->text());
}
