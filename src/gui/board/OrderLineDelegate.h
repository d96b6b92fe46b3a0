#pragma once

#include <QFont>
#include <QString>
#include <QStyledItemDelegate>

namespace board {

// What a quantity cell shows in `room` pixels: the whole number, in narrower and then smaller
// letters of the grid's font when it is too wide for the cell; the overflow mark when not even
// the smallest of them holds it. Never a part of the number.
struct FittedQuantity {
    QString text;
    QFont font;
};
inline constexpr int smallestQuantityPixels = 8;
inline constexpr QStringView quantityOverflow = u"###";
[[nodiscard]] FittedQuantity fitQuantity(const QString& text, const QFont& font, int room);

// Paints the lines of an order panel: light blue RGB(200,200,255) for a line done in the kitchen
// ("완료") and for every line of the completed-orders view, white otherwise; the selected line in
// red letters. The totals grid (no state column) is painted plainly. A quantity is shown whole
// or as the overflow mark (fitQuantity).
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
