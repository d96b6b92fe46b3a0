/*
 * Builds the frameless dialog that lists one table's orders and fills it on demand. The list has
 * three columns: column 0 is hidden and never filled, column 1 holds the product name and column 2
 * the quantity. A double-click on the list's viewport, on the header or on the header's viewport
 * rejects the dialog. A right-click opens the menu passed in at construction. showOrders can be
 * called again for another table on the same instance, because it resets the row count before
 * writing the cells.
 */
#include "tables/U_TableOrderView.h"

#include "platform/Artwork.h"
#include "platform/Fonts.h"
#include "tables/TableDialogSeams.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>

TfmTableOrderView::TfmTableOrderView(QMenu* boardMenu, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_boardMenu(boardMenu)
    , Image1(new QLabel(this))
    , DBAdvGrid1(new QTableWidget(this)) {
    setObjectName(QStringLiteral("fmTableOrderView"));
    setWindowTitle(QStringLiteral("테이블 주문 정보"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(platform::artwork::render(tables::artwork::tableOrders));
    // The dialog takes the rendered artwork's size, or 572x564 when no pixmap renders, and the
    // background label then covers the whole dialog.
    setFixedSize(Image1->pixmap().isNull() ? QSize(572, 564)
                                           : Image1->pixmap().deviceIndependentSize().toSize());
    Image1->setGeometry(rect());
    DBAdvGrid1->setObjectName(QStringLiteral("DBAdvGrid1"));
    // Inset by 4 pixels at the left and top. In the 572x564 frame it ends at 568 and 561, so the
    // artwork's border stays visible.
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
    // Column 0 has an empty header and zero width and is hidden. The visible widths are 444 + 96 =
    // 540 pixels, which fits inside the 564-pixel grid.
    DBAdvGrid1->setColumnWidth(0, 0);
    DBAdvGrid1->setColumnHidden(0, true);
    DBAdvGrid1->setColumnWidth(1, 444);
    DBAdvGrid1->setColumnWidth(2, 96);
    // The list's own menu would hide the board's.
    DBAdvGrid1->setContextMenuPolicy(Qt::NoContextMenu);
    // A double-click closes the dialog wherever it lands in the list: the cells, the empty
    // area below them and the header.
    DBAdvGrid1->viewport()->installEventFilter(this);
    DBAdvGrid1->horizontalHeader()->viewport()->installEventFilter(this);
    // Both the header widget and its viewport are watched, so a double-click on either part of the
    // header also closes the dialog.
    DBAdvGrid1->horizontalHeader()->installEventFilter(this);
}

bool TfmTableOrderView::eventFilter(QObject* watched, QEvent* event) {
    // Any double-click on the watched widgets is consumed by returning true, so the list never
    // handles it itself. Other events pass on to QDialog.
    if (event->type() == QEvent::MouseButtonDblClick) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmTableOrderView::contextMenuEvent(QContextMenuEvent* event) {
    // With no board menu, a right-click does nothing.
    if (m_boardMenu)
        m_boardMenu->exec(event->globalPos());
}

void TfmTableOrderView::showOrders(const QString& table, const db::ResultSet& rows) {
    m_table = table;
    // Setting the row count first drops the rows a previous, longer table left behind. setItem
    // then replaces the items already in rows 0 and up.
    DBAdvGrid1->setRowCount(static_cast<int>(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        DBAdvGrid1->setItem(r, 1, new QTableWidgetItem(rows.field(r, u"PROD_NM").toString()));
        auto* qty = new QTableWidgetItem(rows.field(r, u"QTY").toString());
        qty->setTextAlignment(Qt::AlignCenter);
        DBAdvGrid1->setItem(r, 2, qty);
    }
}
