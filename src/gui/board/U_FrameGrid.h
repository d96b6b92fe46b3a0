#pragma once

#include "board/OrderLinesModel.h"
#include "orders/SaleKey.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

namespace platform {
class ClickableLabel;
class FlatButton;
} // namespace platform

namespace board {

struct PanelOrder;
struct PanelAge;

// The grid columns of the normal board; the seventh carries Tbl_Sal_Seq in a postpaid store.
QList<GridColumn> boardColumns(bool postpaidStore);
// The completed-orders view: completion time and minutes taken in place of state and message.
QList<GridColumn> completedColumns(bool postpaidStore);

class OrderLineDelegate;

// One order panel: the order's number and receipt (or table), a grid of its lines and the four
// action keys. The number is the panel's identity: the tag of its grid and its complete key.
class TFrame1 final : public QWidget {
    Q_OBJECT
public:
    static constexpr int designWidth = 341;
    static constexpr int designHeight = 317;
    static constexpr int boardGridHeight = 244;
    static constexpr int tallGridHeight = 284; // totals panel, completed view

    TFrame1(int panelNumber, QWidget* host);
    Q_DISABLE_COPY_MOVE(TFrame1)

    [[nodiscard]] int panelNumber() const { return m_panelNumber; }
    // The key of the shown sale; none while the panel shows none.
    [[nodiscard]] const std::optional<orders::SaleKey>& orderKey() const { return m_orderKey; }
    [[nodiscard]] OrderLinesModel& lines() { return *m_model; }

    void showOrder(const PanelOrder& order);
    // No order: blank grid, "대기중".
    void showEmpty();
    // A postpaid store names the table instead of the receipt and keeps the line's batch.
    void setPostpaid(bool postpaid);
    // The panel's background; an empty picture keeps the frame's own artwork.
    void setPicture(const QImage& picture);
    // Panel 6 while the order totals are shown: item and quantity only, no number, no receipt,
    // no keys; the totals picture behind it.
    void layAsTotals(const QImage& totalsPicture);
    // Back to an order panel laid out like the given one (panel 1). In the completed view the
    // grid keeps its height, its picture and its hidden keys.
    void layAsOrderPanel(const TFrame1& like, bool completedView, const QImage& basePicture);
    // The completed-orders view: its columns, the tall grid, no keys, the completed picture;
    // panel 6 gives up the totals layout and takes the captions of the given panel.
    void layAsCompleted(const TFrame1& like, const QImage& completedPicture);
    // Back to the board from the completed view.
    void layAsBoard(bool postpaidStore, const QImage& basePicture);
    // The totals of open items, while the panel is laid as the totals panel.
    void showTotals(const db::ResultSet& lines);
    // No line stays highlighted: the selection that the keys act on is gone.
    void clearHighlight();
    // The captions of the number box and of the receipt (or table) box.
    void setCaptions(const QString& numberCaption, const QString& billCaption);
    // The order's age in the header: its minutes in AgeLabel and its colour step on the header
    // strip; none hides both. Only what changed is touched, so a minute passing repaints the
    // label alone.
    void showAge(const std::optional<PanelAge>& age);
    // The picture last given, empty while the frame shows its own artwork.
    [[nodiscard]] const QImage& picture() const { return m_picture; }

    platform::ClickableLabel* Image1;
    platform::ClickableLabel* Label1;
    QLineEdit* EdOrderNo;
    QLabel* Label2;
    QLineEdit* EdBillNo;
    QLabel* AgeStrip;
    QLabel* AgeLabel;
    QTableView* DBGrid1;
    platform::FlatButton* btnOK;
    platform::FlatButton* btnCancel;
    platform::FlatButton* btnDelete;
    platform::FlatButton* btnAllOK;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColumnLayout();

    int m_panelNumber;
    std::optional<orders::SaleKey> m_orderKey;
    QImage m_picture;
    OrderLinesModel* m_model;
    OrderLineDelegate* m_painter;
    int m_ageBand = -1; // the step AgeStrip shows; -1 while hidden
};

} // namespace board
