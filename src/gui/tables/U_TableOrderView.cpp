#include "tables/U_TableOrderView.h"

#include "db/Worker.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "tables/TableBoardData.h"
#include "tables/TableTexts.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

TfmTableOrderView::TfmTableOrderView(TableOrderViewSeams seams, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_seams(std::move(seams))
    , DBAdvGrid1(new QTableWidget(this)) {
    setObjectName(QStringLiteral("fmTableOrderView"));
    setWindowTitle(QStringLiteral("테이블 주문 정보"));
    setFixedSize(572, 564);
    setStyleSheet(QStringLiteral("TfmTableOrderView { background: #1d2a44; }"));
    DBAdvGrid1->setObjectName(QStringLiteral("DBAdvGrid1"));
    DBAdvGrid1->setGeometry(4, 4, 564, 557);
    DBAdvGrid1->setColumnCount(3);
    DBAdvGrid1->setFont(platform::pixelFont(QStringLiteral("굴림체"), 16, false));
    DBAdvGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBAdvGrid1->setWordWrap(false);
    DBAdvGrid1->verticalHeader()->hide();
    DBAdvGrid1->verticalHeader()->setDefaultSectionSize(35);
    DBAdvGrid1->horizontalHeader()->setFixedHeight(35);
    auto* nameHeader = new QTableWidgetItem(QStringLiteral("상품명"));
    nameHeader->setForeground(Qt::blue);
    auto* qtyHeader = new QTableWidgetItem(QStringLiteral("수량"));
    qtyHeader->setForeground(Qt::red);
    DBAdvGrid1->setHorizontalHeaderItem(0, new QTableWidgetItem);
    DBAdvGrid1->setHorizontalHeaderItem(1, nameHeader);
    DBAdvGrid1->setHorizontalHeaderItem(2, qtyHeader);
    DBAdvGrid1->setColumnWidth(0, 0);
    DBAdvGrid1->setColumnHidden(0, true);
    DBAdvGrid1->setColumnWidth(1, 444);
    DBAdvGrid1->setColumnWidth(2, 96);
    DBAdvGrid1->viewport()->installEventFilter(this);
}

void TfmTableOrderView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TblOrderList();
}

bool TfmTableOrderView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBAdvGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmTableOrderView::TblOrderList() {
    DBAdvGrid1->setRowCount(0);
    const tables::TableOrdersRead answer = db::orNoAnswer(m_seams.connection->run(
        [date = m_seams.businessDate, table = m_table, station = m_seams.stationName](
            db::Connection& c) { return tables::readTableOrders(c, date, table, station); }));
    if (answer.error) {
        m_seams.messages->error(tables::texts::orderListFailed + answer.error->trimmed());
        return;
    }
    const db::ResultSet& rows = answer.rows;
    DBAdvGrid1->setRowCount(static_cast<int>(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        DBAdvGrid1->setItem(r, 1, new QTableWidgetItem(rows.field(r, u"PROD_NM").toString()));
        auto* qty = new QTableWidgetItem(rows.field(r, u"QTY").toString());
        qty->setTextAlignment(Qt::AlignCenter);
        DBAdvGrid1->setItem(r, 2, qty);
    }
}
