#pragma once

#include <QStyledItemDelegate>

namespace board {

// Paints the lines of an order panel: light blue RGB(200,200,255) for a line done in the kitchen
// ("완료") and for every line of the completed-orders view, white otherwise; the selected line in
// red letters. The totals grid (no state column) is painted plainly.
class OrderLineDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setCompletedView(bool on) { m_completedView = on; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    bool m_completedView = false;
};

} // namespace board
