/*
 * Builds one panel of the board. It holds a background picture, a header with order and receipt
 * numbers and an age strip, a grid of order lines (OrderLinesModel, painted by OrderLineDelegate)
 * and four buttons. The layAs* methods lay the same panel out for another role: a board panel, the
 * totals panel, a completed-view panel, or a copy of another panel's columns. Each of them first
 * clears the model and forgets the order key, then sets the columns, widths, height, picture and
 * which controls are shown. showOrder and showEmpty fill the panel. showAge colours the header by
 * age band and remembers the band it last applied in m_ageBand.
 */
#include "board/U_FrameGrid.h"

#include "board/OrderAge.h"
#include "board/OrderLineDelegate.h"
#include "board/OrderRefresh.h"
#include "platform/Artwork.h"
#include "platform/ClickableLabel.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/Widgets.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace board {

namespace {

using platform::pixelFont;
using platform::place;

// $FFFBF0 of the design: a very light blue.
const QColor lightBlue(0xf0, 0xfb, 0xff);
const QString malgunGothic = QStringLiteral("맑은 고딕");

// This width is used twice: for the receipt box and to place AgeLabel one pixel to its right.
// Changing it moves the age as well.
constexpr int billBoxWidth = 115;

// The header's colour steps after the design's own: yellow, orange, red, each with the text
// colour that reads on it.
struct AgeColours {
    const char* strip;
    const char* text;
};
// The index is the integer value of PanelAge's band, and at() throws for a band above 3. Band 0
// has no strip, so the strip is hidden and the text stays white.
constexpr std::array<AgeColours, 4> ageColours = {{
    {nullptr, "white"},
    {"#ffd200", "black"},
    {"#ff7a00", "black"},
    {"#e01010", "white"},
}};

// Widths are indexed by column. Only the shown columns, up to the message column, take a width
// from these tables.
constexpr std::array<int, 5> boardWidths = {120, 32, 70, 40, 140};
constexpr std::array<int, 5> completedWidths = {110, 30, 65, 65, 70};

// The box never takes focus and cannot be edited, so a tap on the header leaves the board's keys
// where they were.
QLineEdit* numberBox(QLineEdit* box) {
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::NoFocus);
    // The stand-in for MS Sans Serif runs wider than the original: condensed, a 16-digit receipt
    // number still fits its box.
    QFont font = pixelFont(QStringLiteral("MS Sans Serif"), 13, true);
    font.setStretch(QFont::Condensed);
    box->setFont(font);
    // Zero margins give the box's full width to the digits.
    box->setTextMargins(0, 0, 0, 0);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: #f0fbff; color: black; }"));
    return box;
}

// Labels are placed with zero size, so adjustSize makes each caption exactly as wide as its text.
QLabel* caption(QLabel* label, const QString& text) {
    label->setText(text);
    label->setFont(pixelFont(malgunGothic, 16, true));
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->adjustSize();
    return label;
}

} // namespace

// Each entry gives a field name and a column title. The product code and the last column have no
// title. The last column reads Tbl_Sal_Seq only for a postpaid store and is empty otherwise. The
// order of entries must match the column constants, such as StateColumn for "Check_Type".
QList<GridColumn> boardColumns(bool postpaidStore) {
    const Qt::Alignment centred = Qt::AlignCenter;
    return {
        {QStringLiteral("KIC_SEND_NM"), QStringLiteral("메뉴")},
        {QStringLiteral("QTY"), QStringLiteral("수량"), centred},
        {QStringLiteral("UPD_DT"), QStringLiteral("주문시간")},
        {QStringLiteral("Check_Type"), QStringLiteral("구분"), centred},
        {QStringLiteral("MSG"), QStringLiteral("전달사항")},
        {QStringLiteral("PROD_CD"), QString()},
        {postpaidStore ? QStringLiteral("Tbl_Sal_Seq") : QString(), QString()},
    };
}

// In the completed view, the state column shows the completion time and the message column shows
// the elapsed time.
QList<GridColumn> completedColumns(bool postpaidStore) {
    QList<GridColumn> columns = boardColumns(postpaidStore);
    columns[StateColumn] = {QStringLiteral("K_REG_DT"), QStringLiteral("완료시간")};
    columns[MessageColumn] = {QStringLiteral("TIME_DT"), QStringLiteral("경과")};
    return columns;
}

TFrame1::TFrame1(int panelNumber, QWidget* host)
    : QWidget(host)
    , Image1(place(new platform::ClickableLabel(this), "Image1", {0, 0, designWidth, designHeight}))
    , Label1(place(new platform::ClickableLabel(this), "Label1", {5, 4, 0, 0}))
    // The number and receipt boxes give the age its room at the header's right end: the
    // number box keeps room for four digits, the receipt box for sixteen.
    , EdOrderNo(place(numberBox(new QLineEdit(this)), "EdOrderNo", {79, 6, 40, 20}))
    , Label2(place(new QLabel(this), "Label2", {126, 4, 0, 0}))
    , EdBillNo(place(numberBox(new QLineEdit(this)), "EdBillNo", {182, 6, billBoxWidth, 20}))
    , AgeStrip(place(new QLabel(this), "AgeStrip", {3, 2, designWidth - 6, 28}))
    , AgeLabel(place(new QLabel(this), "AgeLabel",
                     {182 + billBoxWidth + 1, 4, designWidth - 182 - billBoxWidth - 3, 24}))
    , DBGrid1(place(new QTableView(this), "DBGrid1", {1, 32, 339, boardGridHeight}))
    , btnOK(place(new platform::FlatButton(this, 2), "btnOK", {9, 280, 72, 31}))
    , btnCancel(place(new platform::FlatButton(this, 1), "btnCancel", {92, 280, 72, 31}))
    , btnDelete(place(new platform::FlatButton(this, 3), "btnDelete", {177, 280, 72, 31}))
    , btnAllOK(place(new platform::FlatButton(this, panelNumber), "btnAllOK", {262, 280, 72, 31}))
    , m_panelNumber(panelNumber)
    , m_model(new OrderLinesModel(boardColumns(false), this))
    , m_painter(new OrderLineDelegate(this)) {
    setObjectName(QStringLiteral("Frame%1").arg(panelNumber));
    Image1->setPixmap(platform::artwork::render(platform::artwork::panelBase));
    caption(Label1, QStringLiteral("주문번호"));
    caption(Label2, QStringLiteral("영수증"));
    // The strip lies over the picture and under the header's boxes.
    AgeStrip->stackUnder(Label1);
    AgeStrip->hide();
    AgeLabel->setAlignment(Qt::AlignCenter);
    AgeLabel->setFont(pixelFont(malgunGothic, 16, true));
    AgeLabel->hide();

    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(m_painter);
    DBGrid1->setProperty("tag", panelNumber);
    DBGrid1->setFont(pixelFont(QStringLiteral("굴림"), 13, true));
    DBGrid1->setFrameShape(QFrame::NoFrame);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(24);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* titles = DBGrid1->horizontalHeader();
    titles->setFont(pixelFont(QStringLiteral("굴림체"), 13, false));
    titles->setHighlightSections(false);
    titles->setStyleSheet(QStringLiteral("QHeaderView::section { background: #f0fbff; color: black;"
                                         " border: none; border-right: 1px solid #c8d2dc;"
                                         " border-bottom: 1px solid #c8d2dc; padding: 2px; }"));
    DBGrid1->setStyleSheet(
        QStringLiteral("QTableView { background: white; gridline-color: #c8d2dc; }"));
    // The panel starts with the board columns for a store that is not postpaid, and with the
    // waiting text.
    applyColumnLayout();
    showEmpty();
}

void TFrame1::applyColumnLayout() {
    for (int column = 0; column < GridColumnCount; ++column) {
        // Columns after the message column stay in the model but are hidden.
        const bool shown = column < MessageColumn + 1;
        DBGrid1->setColumnHidden(column, !shown);
        if (shown)
            DBGrid1->setColumnWidth(column, boardWidths.at(static_cast<std::size_t>(column)));
    }
}

void TFrame1::setPostpaid(bool postpaid) {
    // The columns are rebuilt so that the last column takes Tbl_Sal_Seq for a postpaid store.
    caption(Label2, postpaid ? QStringLiteral("테이블") : QStringLiteral("영수증"));
    m_model->setColumns(boardColumns(postpaid));
    applyColumnLayout();
}

void TFrame1::showOrder(const PanelOrder& order) {
    // Another sale starts from its first line; the same sale keeps the cook's place.
    if (order.orderKey != m_orderKey || !order.orderKey)
        m_model->clear();
    m_model->setLines(order.lines);
    EdBillNo->setText(order.billText);
    EdOrderNo->setText(order.orderNo);
    // A long receipt number is read from its start, as on the printed receipt.
    EdBillNo->setCursorPosition(0);
    EdOrderNo->setCursorPosition(0);
    // The key is stored after the order is shown, so the next call compares against it.
    m_orderKey = order.orderKey;
}

void TFrame1::showEmpty() {
    m_model->clear();
    EdBillNo->setText(QStringLiteral("대기중"));
    EdOrderNo->clear();
    // After this, whatever order comes next clears the grid first.
    m_orderKey.reset();
}

void TFrame1::setPicture(const QImage& picture) {
    m_picture = picture;
    // A null picture falls back to the base artwork.
    Image1->setPixmap(picture.isNull() ? platform::artwork::render(platform::artwork::panelBase)
                                       : QPixmap::fromImage(picture));
}

void TFrame1::layAsTotals(const QImage& totalsPicture) {
    m_model->clear();
    m_orderKey.reset();
    // The titles of the first columns belong to the design and stay.
    QList<GridColumn> columns = m_model->columns();
    columns[MenuColumn].field = QStringLiteral("KIC_SEND_NM");
    columns[QtyColumn].field = QStringLiteral("QTY");
    // Clearing these fields also empties the state column's field. OrderLineDelegate takes that as
    // the totals grid and paints it plainly, without the white and blue by state.
    for (int column = TimeColumn; column <= ProdCdColumn; ++column)
        columns[column].field.clear();
    m_model->setColumns(columns);
    DBGrid1->setColumnWidth(MenuColumn, 250);
    DBGrid1->setColumnWidth(QtyColumn, 65);
    for (int column = TimeColumn; column <= ProdCdColumn; ++column)
        DBGrid1->setColumnHidden(column, true);
    // The buttons are hidden, so the grid takes the taller height.
    DBGrid1->resize(DBGrid1->width(), tallGridHeight);
    setPicture(totalsPicture);
    for (QWidget* control : std::initializer_list<QWidget*>{btnOK, btnCancel, btnDelete, btnAllOK,
                                                            EdOrderNo, EdBillNo, Label2})
        control->hide();
    Label1->setText(QStringLiteral("주문합계 내역"));
    // Only the text is set here, not adjustSize, so the width is set by hand to fit the longer
    // title.
    Label1->resize(300, Label1->height());
}

// Columns from the menu column to the product code are copied from `like`; this panel keeps its
// own last column. Only the menu and quantity widths are copied. In the completed view the height,
// picture and buttons are left as they are.
void TFrame1::layAsOrderPanel(const TFrame1& like, bool completedView, const QImage& basePicture) {
    m_model->clear();
    m_orderKey.reset();
    QList<GridColumn> columns = m_model->columns();
    for (int column = MenuColumn; column <= ProdCdColumn; ++column)
        columns[column] = like.m_model->columns().at(column);
    m_model->setColumns(columns);
    DBGrid1->setColumnWidth(MenuColumn, like.DBGrid1->columnWidth(MenuColumn));
    DBGrid1->setColumnWidth(QtyColumn, like.DBGrid1->columnWidth(QtyColumn));
    // The product code stays hidden: the item actions read it, the cooks need not.
    for (int column = TimeColumn; column <= MessageColumn; ++column)
        DBGrid1->setColumnHidden(column, false);
    if (!completedView) {
        DBGrid1->resize(DBGrid1->width(), boardGridHeight);
        setPicture(basePicture);
        for (QWidget* control :
             std::initializer_list<QWidget*>{btnOK, btnCancel, btnDelete, btnAllOK})
            control->show();
    }
    for (QWidget* control : std::initializer_list<QWidget*>{EdOrderNo, EdBillNo, Label2})
        control->show();
    Label1->setText(like.Label1->text());
    Label1->resize(like.Label1->width(), Label1->height());
}

void TFrame1::layAsCompleted(const TFrame1& like, const QImage& completedPicture) {
    m_model->clear();
    m_orderKey.reset();
    QList<GridColumn> columns = completedColumns(false);
    // The sale-sequence field is kept from the current model; completedColumns(false) alone would
    // blank it for a postpaid store.
    columns[TblSalSeqColumn] = m_model->columns().at(TblSalSeqColumn); // unchanged
    m_model->setColumns(columns);
    for (int column = MenuColumn; column <= MessageColumn; ++column) {
        DBGrid1->setColumnHidden(column, false);
        DBGrid1->setColumnWidth(column, completedWidths.at(static_cast<std::size_t>(column)));
    }
    DBGrid1->setColumnHidden(ProdCdColumn, true);
    DBGrid1->setColumnHidden(TblSalSeqColumn, true);
    DBGrid1->resize(DBGrid1->width(), tallGridHeight);
    for (QWidget* control : std::initializer_list<QWidget*>{btnOK, btnCancel, btnDelete, btnAllOK})
        control->hide();
    for (QWidget* control : std::initializer_list<QWidget*>{EdOrderNo, EdBillNo, Label2})
        control->show();
    // `like` may be this very panel, and then its own title stays.
    if (&like != this) {
        Label1->setText(like.Label1->text());
        Label1->resize(like.Label1->width(), Label1->height());
    }
    // With the completed view on, the delegate paints every line light blue, whatever its state.
    m_painter->setCompletedView(true);
    setPicture(completedPicture);
    clearHighlight();
}

void TFrame1::layAsBoard(bool postpaidStore, const QImage& basePicture) {
    m_model->clear();
    m_orderKey.reset();
    m_model->setColumns(boardColumns(postpaidStore));
    applyColumnLayout();
    DBGrid1->resize(DBGrid1->width(), boardGridHeight);
    for (QWidget* control : std::initializer_list<QWidget*>{btnOK, btnCancel, btnDelete, btnAllOK})
        control->show();
    // Lines go back to being coloured by their own state.
    m_painter->setCompletedView(false);
    setPicture(basePicture);
    clearHighlight();
}

void TFrame1::showTotals(const db::ResultSet& lines) {
    // The lines go straight to the model. The grid is not cleared and the order key is left alone.
    m_model->setLines(lines);
}

void TFrame1::clearHighlight() {
    DBGrid1->clearSelection();
    // The current index is cleared along with the selection, and the viewport is repainted so that
    // no line keeps the red of a selected line.
    DBGrid1->setCurrentIndex(QModelIndex());
    DBGrid1->viewport()->update();
}

void TFrame1::setCaptions(const QString& numberCaption, const QString& billCaption) {
    // caption() turns the text white, so the colour set by the current age band is kept and put
    // back afterwards.
    const QString shownColour = Label1->styleSheet();
    caption(Label1, numberCaption);
    caption(Label2, billCaption);
    Label1->setStyleSheet(shownColour);
    Label2->setStyleSheet(shownColour);
}

void TFrame1::showAge(const std::optional<PanelAge>& age) {
    if (!age) {
        AgeLabel->hide();
        AgeStrip->hide();
        // Only bands above 0 change the captions away from white; band 0 and -1 have left them
        // white already.
        if (m_ageBand > 0)
            for (QLabel* text : {static_cast<QLabel*>(Label1), Label2})
                text->setStyleSheet(QStringLiteral("color: white;"));
        // -1 means no age is shown, so whatever band comes next differs from it and restyles the
        // header.
        m_ageBand = -1;
        return;
    }
    const QString text = ageText(age->minutes);
    // The text is set only when it changes, so a refresh with the same minutes leaves the label
    // alone.
    if (AgeLabel->text() != text)
        AgeLabel->setText(text);
    const int band = static_cast<int>(age->band);
    // Restyling happens only on a change of band. For band 2, for example, the captions and the
    // age turn "color: black;" and the strip shows in "#ff7a00".
    if (band != m_ageBand) {
        const AgeColours& colours = ageColours.at(static_cast<std::size_t>(band));
        // The header's captions and the age take the text colour that reads on the step.
        const QString textColour =
            QStringLiteral("color: %1;").arg(QLatin1StringView(colours.text));
        for (QLabel* text : {static_cast<QLabel*>(Label1), Label2, AgeLabel})
            text->setStyleSheet(textColour);
        if (colours.strip) {
            AgeStrip->setStyleSheet(
                QStringLiteral("background: %1;").arg(QLatin1StringView(colours.strip)));
            AgeStrip->show();
        } else {
            AgeStrip->hide();
        }
        m_ageBand = band;
    }
    AgeLabel->show();
}

void TFrame1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The picture is kept the same size as the panel.
    Image1->resize(size());
}

} // namespace board
