#include "board/OrderLineDelegate.h"

#include "board/OrderLinesModel.h"

#include <QPainter>

namespace board {

namespace {

const QColor doneBlue(200, 200, 255);

} // namespace

void OrderLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const auto* lines = qobject_cast<const OrderLinesModel*>(index.model());
    if (!lines || lines->columns().value(StateColumn).field.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const bool done =
        m_completedView || lines->fieldText(index.row(), u"Check_Type") == QStringLiteral("완료");
    painter->save();
    painter->fillRect(cell.rect, done ? doneBlue : QColor(Qt::white));
    painter->setPen((cell.state & QStyle::State_Selected) ? QColor(Qt::red) : QColor(Qt::black));
    painter->setFont(cell.font);
    painter->drawText(cell.rect.adjusted(3, 0, -3, 0), cell.displayAlignment.toInt(), cell.text);
    painter->restore();
}

} // namespace board
