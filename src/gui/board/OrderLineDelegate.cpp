#include "board/OrderLineDelegate.h"

#include "board/OrderLinesModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <optional>
#include <utility>

namespace board {

namespace {

const QColor doneBlue(200, 200, 255);

// The room a cell's text has: the cell less a margin on each side.
constexpr int cellMargin = 3;

bool fits(const QString& text, const QFont& font, int room) {
    return QFontMetrics(font).horizontalAdvance(text) <= room;
}

// The text in the largest letters of the font that fit the room: narrower letters first, then
// smaller ones, so that it stays as tall as it can; none when not even the smallest fit.
std::optional<QFont> fittingFont(const QString& text, const QFont& font, int room) {
    QFont smaller = font;
    for (int pixels = font.pixelSize(); pixels >= smallestQuantityPixels; --pixels) {
        smaller.setPixelSize(pixels);
        for (const int stretch : {font.stretch(), int{QFont::Condensed}}) {
            smaller.setStretch(stretch);
            if (fits(text, smaller, room))
                return smaller;
        }
    }
    return std::nullopt;
}

} // namespace

FittedQuantity fitQuantity(const QString& text, const QFont& font, int room) {
    if (const std::optional<QFont> fitting = fittingFont(text, font, room))
        return {text, *fitting};
    const QString mark = quantityOverflow.toString();
    QFont smallest = font;
    smallest.setPixelSize(smallestQuantityPixels);
    return {mark, fittingFont(mark, font, room).value_or(smallest)};
}

void OrderLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const auto* lines = qobject_cast<const OrderLinesModel*>(index.model());
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (index.column() == QtyColumn) {
        FittedQuantity fitted =
            fitQuantity(cell.text, cell.font, cell.rect.width() - 2 * cellMargin);
        cell.text = std::move(fitted.text);
        cell.font = std::move(fitted.font);
    }
    if (!lines || lines->columns().value(StateColumn).field.isEmpty()) {
        const QWidget* view = cell.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
        return;
    }
    const bool done =
        m_completedView || lines->fieldText(index.row(), u"Check_Type") == QStringLiteral("완료");
    painter->save();
    painter->fillRect(cell.rect, done ? doneBlue : QColor(Qt::white));
    painter->setPen((cell.state & QStyle::State_Selected) ? QColor(Qt::red) : QColor(Qt::black));
    painter->setFont(cell.font);
    painter->drawText(cell.rect.adjusted(cellMargin, 0, -cellMargin, 0),
                      cell.displayAlignment.toInt(), cell.text);
    painter->restore();
}

} // namespace board
