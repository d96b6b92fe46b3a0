/*
 * Builds and runs the table board window: a frameless window laid out at fixed pixels with a
 * background picture, a scrolling grid of tiles, seat counts, a waiting list and a four-band
 * legend. A TableBoardController reads and keeps all state. The window starts it on its first
 * show, stops it on close and redraws from its signals: the legend from bandsLoaded, fresh tiles
 * from tablesBuilt, tile colours and counts from boardShown, and the order detail from
 * tableOrdersRead. Presses, double clicks, paging and the two dialogs are passed back to the
 * controller, with settingsOpened and settingsClosed around each dialog. Tiles are found by object
 * name, so a tile's name carries its one-based position.
 */
#include "tables/U_TableInfo.h"

#include "platform/Artwork.h"
#include "platform/ClickableLabel.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/U_IniInfo.h"
#include "tables/TableGridConfig.h"
#include "tables/TableTexts.h"
#include "tables/TimeBandsConfig.h"
#include "tables/U_TableOrderView.h"
#include "tables/U_TableSetup.h"
#include "tables/U_TblChange.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using namespace tables;

namespace {

// Bold unless asked otherwise; sizes are in pixels so the fixed layout keeps its proportions.
QFont nanum(int pixels, bool bold = true) {
    return platform::pixelFont(QStringLiteral("나눔고딕"), pixels, bold);
}

// The style sheet set here is replaced whole if a caller sets another, as the count labels do.
QLabel* label(QWidget* parent, const char* name, QRect bounds, const QFont& font,
              const QString& colour, Qt::Alignment align = Qt::AlignCenter) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1StringView(name));
    l->setGeometry(bounds);
    l->setFont(font);
    l->setAlignment(align);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    return l;
}

// Legend swatch: the band's back colour with a thin dark border.
QString swatchStyle(TColor back) {
    return QStringLiteral("background: %1; border: 1px solid #444;").arg(toQColor(back).name());
}

} // namespace

TfmTableInfo::TfmTableInfo(TableBoardSeams seams, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_seams(std::move(seams)) {
    setObjectName(QStringLiteral("fmTableInfo"));
    setWindowTitle(QStringLiteral("테이블현황"));
    // Closing deletes the window and, with it, the controller and every tile.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1024, 768);
    // Parented to the window, so it lives exactly as long as the board.
    m_controller = new TableBoardController(
        tables::TableControllerSeams{.gateway = m_seams.gateway,
                                     .messages = m_seams.messages,
                                     .ini = m_seams.mainConfig,
                                     .station = m_seams.stationName,
                                     .businessDate = m_seams.businessDate,
                                     .callPager =
                                         [pager = m_seams.callPager](const QString& number) {
                                             // An empty pager function is skipped; otherwise each
                                             // call passes the number with a fixed second
                                             // argument.
                                             if (pager)
                                                 pager(number, QStringLiteral("1"));
                                         },
                                     .clock = m_seams.clock},
        this);
    // Controls must exist before the connections below, which target TimeLabel and the grid.
    buildControls();
    connect(m_controller, &TableBoardController::timeShown, TimeLabel, &QLabel::setText);
    connect(m_controller, &TableBoardController::bandsLoaded, this, &TfmTableInfo::showBands);
    connect(m_controller, &TableBoardController::tablesBuilt, this, &TfmTableInfo::buildTiles);
    connect(m_controller, &TableBoardController::boardShown, this, &TfmTableInfo::showBoard);
    connect(m_controller, &TableBoardController::tableOrdersRead, this,
            &TfmTableInfo::showTableOrders);
}

TfmTableInfo::~TfmTableInfo() = default;

void TfmTableInfo::buildControls() {
    // The background picture first, so that every other control lies over it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // rect() is already 1024 x 768 from the resize in the constructor.
    Image1->setGeometry(rect());
    Image1->setPixmap(platform::artwork::render(tables::artwork::tableBoard));

    lbTitle = label(this, "lbTitle", {0, 0, 1024, 72}, nanum(40), QStringLiteral("white"));
    lbTitle->setText(QStringLiteral("테 이 블 현 황"));
    EdDate = label(this, "EdDate", {69, 20, 147, 39}, nanum(21), QStringLiteral("lime"));
    TimeLabel = label(this, "TimeLabel", {210, 21, 180, 39}, nanum(13), QStringLiteral("aqua"));

    // Transparent keys over the arrows, the gear and the close mark of the background.
    const auto key = [this](const char* name, QRect bounds) {
        auto* button = new platform::FlatButton(this);
        button->setObjectName(QLatin1StringView(name));
        button->setGeometry(bounds);
        return button;
    };
    // Invisible keys lie over the pictured arrows, gear and close mark, so their bounds must
    // follow the artwork.
    btnPrev = key("btnPrev", {741, 20, 50, 50});
    btnNext = key("btnNext", {791, 20, 50, 50});
    btnTblSetting = key("btnTblSetting", {872, 6, 66, 60});
    btnClose = key("btnClose", {960, 4, 61, 60});
    connect(btnPrev, &QPushButton::clicked, this, &TfmTableInfo::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TfmTableInfo::btnNextClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmTableInfo::btnCloseClick);
    connect(btnTblSetting, &QPushButton::clicked, this, &TfmTableInfo::btnTblSettingClick);

    btnMinimizeImage = new platform::ClickableLabel(this);
    btnMinimizeImage->setObjectName(QStringLiteral("btnMinimizeImage"));
    btnMinimizeImage->setGeometry(8, 11, 70, 57);
    // A double click on the top-left picture area minimises the window.
    connect(btnMinimizeImage, &platform::ClickableLabel::doubleClicked, this,
            &QWidget::showMinimized);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(2, 72, 842, gridHeight);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // Only vertical paging is used; the grid is sized to the page width.
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("TableGrid"));
    m_grid->setStyleSheet(QStringLiteral("background: white;"));
    m_grid->resize(gridWidthOnePage, gridHeight);
    // The scroll area takes ownership of the grid.
    ScrollBox1->setWidget(m_grid);

    // The right-hand column: captions, counts, the waiting list and the band legend.
    const QStringList captions = {QStringLiteral("전체좌석"), QStringLiteral("사용좌석"),
                                  QStringLiteral("빈 좌 석"), QStringLiteral("대 기 자")};
    const std::array<int, 4> ys = {80, 120, 161, 203};
    const std::array<const char*, 4> names = {"lbMaxTable", "lbUseTable", "lbEmptyTable",
                                              "lbWaitTable"};
    std::array<QLabel*, 4> counts{};
    for (int i = 0; i < 4; ++i) {
        // Caption labels get an empty name, so nothing looks them up.
        label(this, "", {850, ys[i], 110, 27}, nanum(18), QStringLiteral("white"),
              Qt::AlignLeft | Qt::AlignVCenter)
            ->setText(captions[i]);
        counts[i] = label(this, names[i], {962, ys[i], 57, 27}, nanum(24), QStringLiteral("black"));
        // Replaces the whole style sheet from label, swapping the transparent background for a
        // light one.
        counts[i]->setStyleSheet(QStringLiteral("color: black; background: #f4f4f4;"));
        counts[i]->setText(QStringLiteral("0"));
    }
    lbMaxTable = counts[0];
    lbUseTable = counts[1];
    lbEmptyTable = counts[2];
    lbWaitTable = counts[3];

    label(this, "", {850, 244, 170, 30}, nanum(18), QStringLiteral("yellow"))
        ->setText(QStringLiteral("대기자 명단"));
    // Slots are one-based, each 50 px below the last from 278; slot s passes s to
    // WaitLabelDblClick.
    for (int s = 1; s <= waitingSlots; ++s) {
        auto* slot = new platform::ClickableLabel(this);
        slot->setObjectName(QStringLiteral("lbWait0%1").arg(s));
        slot->setGeometry(852, 278 + (s - 1) * 50, 166, 44);
        slot->setFont(nanum(26));
        slot->setAlignment(Qt::AlignCenter);
        slot->setStyleSheet(QStringLiteral("color: #1d2a44; background: #fff6c8; "
                                           "border-radius: 6px;"));
        connect(slot, &platform::ClickableLabel::doubleClicked, this,
                [this, s] { WaitLabelDblClick(s); });
        m_waitSlots[static_cast<std::size_t>(s - 1)] = slot;
    }

    const std::array<int, 4> swatchX = {852, 896, 940, 985};
    const std::array<int, 4> countX = {848, 892, 937, 982};
    // Four legend columns, each with a swatch, a count above and the band minutes below.
    for (int n = 0; n < 4; ++n) {
        pnlTime[n] = label(this, "", {swatchX[n], 709, 31, 31}, nanum(24), QStringLiteral("black"));
        pnlTime[n]->setObjectName(QStringLiteral("pnlTime0%1").arg(n + 1));
        edTimeCount[n] =
            label(this, "", {countX[n], 709, 39, 30}, nanum(24, false), QStringLiteral("black"));
        edTimeCount[n]->setObjectName(QStringLiteral("edTime1%1").arg(n + 1));
        edTimeMinutes[n] =
            label(this, "", {countX[n], 738, 39, 29}, nanum(24, false), QStringLiteral("white"));
        edTimeMinutes[n]->setObjectName(QStringLiteral("edTime0%1").arg(n + 1));
    }

    // A hidden input that holds keyboard focus; FormShow moves it off screen.
    edFocus = new QLineEdit(this);
    edFocus->setObjectName(QStringLiteral("edFocus"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* tableName = PopupMenu1->addAction(QStringLiteral("테이블 명칭 변경"));
    tableName->setObjectName(QStringLiteral("TableName"));
    connect(tableName, &QAction::triggered, this, &TfmTableInfo::TableNameClick);
}

// Index 0 to 3 maps to total, used, empty and waiting; any other index is outside the array.
QLabel* TfmTableInfo::countLabel(int index) const {
    return std::array<QLabel*, 4>{lbMaxTable, lbUseTable, lbEmptyTable,
                                  lbWaitTable}[static_cast<std::size_t>(index)];
}

void TfmTableInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows, such as a restore from minimised, do not start the controller again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfmTableInfo::FormShow() {
    edFocus->move(-5000, edFocus->y());
    edFocus->setFocus();
    const QString& date = m_seams.businessDate;
    // Splits the business date into its first four, next two and next two characters joined with
    // hyphens; a shorter string gives shorter or empty pieces.
    EdDate->setText(date.mid(0, 4) + u'-' + date.mid(4, 2) + u'-' + date.mid(6, 2));
    m_controller->start();
}

void TfmTableInfo::closeEvent(QCloseEvent* event) {
    // The controller stops before the window goes, since WA_DeleteOnClose destroys it afterwards.
    m_controller->stop();
    QWidget::closeEvent(event);
}

void TfmTableInfo::btnCloseClick() {
    close();
}

void TfmTableInfo::showBands() {
    const TimeBands& bands = m_controller->bands();
    for (std::size_t n = 0; n < 4; ++n) {
        // Reads bands 0 to 3, so the controller must supply four.
        pnlTime[n]->setStyleSheet(swatchStyle(bands[n].backColor));
        edTimeCount[n]->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                          .arg(toQColor(bands[n].textColor).name()));
        edTimeMinutes[n]->setText(QString::number(bands[n].minutes));
    }
}

QList<TPanelVesk*> TfmTableInfo::tiles() const {
    // Direct children only, so labels inside the tiles are not counted as tiles.
    return m_grid->findChildren<TPanelVesk*>(QString(), Qt::FindDirectChildrenOnly);
}

TPanelVesk* TfmTableInfo::tile(int position) const {
    return m_grid->findChild<TPanelVesk*>(tileName(position), Qt::FindDirectChildrenOnly);
}

int TfmTableInfo::position(const TPanelVesk* t) const {
    const QString name = t->objectName();
    // Reverses names that start with TableAdd: TableAdd12 gives 12, and any other name gives 0.
    return name.startsWith(u"TableAdd") ? name.mid(8).toInt() : 0;
}

void TfmTableInfo::ClearTiles() {
    const QList<TPanelVesk*> all = tiles();
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        delete all[i];
}

void TfmTableInfo::TableRead() {
    m_controller->loadTimeBands();
    m_controller->readTables();
}

// The tiles of the tables just read, in their build colours until the next refresh.
void TfmTableInfo::buildTiles() {
    // The grid is cleared and reset to one page before the count check, so an empty read leaves a
    // blank page.
    ClearTiles();
    m_grid->resize(gridWidthOnePage, gridHeight);
    const QList<TableRow>& tables = m_controller->tables();
    const TableGeometry& geometry = m_controller->geometry();
    const int count = static_cast<int>(tables.size());
    // Counts are shown even when no tiles are built.
    showCounts();
    if (count == 0 || !geometry.tiles)
        return;
    // Rounds up: 25 tables in 6 columns need 5 rows. The grid height is the larger of one page and
    // the rows times the tile height plus gap, plus one more gap.
    const int rowsNeeded = (count + geometry.cols - 1) / geometry.cols;
    m_grid->resize(geometry.gridWidth,
                   std::max(gridHeight, rowsNeeded * (geometry.tile.height() + tileGap) + tileGap));
    // m is one-based to match the tile names, so table m-1 goes into tile m.
    for (int m = 1; m <= count; ++m) {
        auto* t = new TPanelVesk(m_grid);
        t->setObjectName(tileName(m));
        t->setGeometry(QRect(geometry.position(m), geometry.tile));
        t->setImageBodyVisible(false);
        t->setPenColor(buildPenColour);
        t->setLabelHeadAlign(LabelAlign::Top);
        t->setLabelHeadHeight(geometry.headHeight);
        t->setLabelHeadColor(vacantHeadColour);
        t->setLabelHeadColorTo(vacantHeadColour);
        t->setLabelHeadFont(platform::pixelFont(QStringLiteral("나눔고딕"), 16, true));
        t->setLabelHeadFontColor(clWhite);
        t->setLabelHeadStr(tables[m - 1].tblNm);
        t->setLabelDownAlign(LabelAlign::Client);
        t->setLabelDownColor(vacantBodyColour);
        t->setLabelDownColorTo(vacantBodyColour);
        t->setLabelDownFont(platform::pixelFont(QStringLiteral("굴림체"), 16, true));
        t->setLabelDownAlignment(Qt::AlignLeft);
        t->setLabelDownLayout(TextLayout::Top);
        t->setLabelDownStr(QString());
        t->setHint(QString());
        // The lambdas capture the tile; their connections end when ClearTiles deletes it.
        connect(t, &TPanelVesk::doubleClicked, this, [this, t] { DoubleClick(t); });
        connect(t, &TPanelVesk::mouseDown, this, [this, t] { TileMouseDown(t); });
        connect(t, &TPanelVesk::mouseUp, this, &TfmTableInfo::TileMouseUp);
        t->show();
    }
}

void TfmTableInfo::Timer1Timer() {
    m_controller->tick();
}

// The counts of the tiles shown, and the band legend.
void TfmTableInfo::showCounts() {
    lbMaxTable->setText(QString::number(m_controller->tableCount()));
    lbUseTable->setText(QString::number(m_controller->usedCount()));
    lbEmptyTable->setText(QString::number(m_controller->emptyCount()));
    lbWaitTable->setText(QString::number(m_controller->waiting().size()));
    for (std::size_t n = 0; n < 4; ++n)
        edTimeCount[n]->setText(QString::number(m_controller->bandCounts()[n]));
    const QStringList& waiting = m_controller->waiting();
    // value(s) gives an empty string past the end of the list, which blanks unused slots.
    for (int s = 0; s < waitingSlots; ++s)
        m_waitSlots[static_cast<std::size_t>(s)]->setText(waiting.value(s));
}

void TfmTableInfo::showBoard() {
    // Positions with no tile, such as after an empty build, are skipped.
    for (int s = 1; s <= m_controller->tableCount(); ++s) {
        TPanelVesk* t = tile(s);
        if (!t)
            continue;
        const TableState state = m_controller->tableState(s);
        if (state.occupied) {
            t->setLabelDownStr(state.text);
            // The table number goes into the hint, read back when the tile is double clicked.
            t->setHint(m_controller->tables().value(s - 1).tblNo);
            t->setPenColor(occupiedColour);
            t->setLabelHeadColor(occupiedColour);
            t->setLabelHeadColorTo(occupiedColour);
            // Without a band reached the body keeps the colours it has.
            if (const std::optional<BodyColours> colours = m_controller->bandOf(s).colours) {
                t->setLabelDownColor(colours->back);
                t->setLabelDownColorTo(colours->back);
                t->setLabelDownFontColor(colours->text);
            }
        } else {
            // A vacant tile returns to the build colours with a red body text; the panel writers
            // make repeated writes free.
            t->setLabelDownStr(QString());
            t->setHint(QString());
            t->setPenColor(vacantHeadColour);
            t->setLabelHeadColor(vacantHeadColour);
            t->setLabelHeadColorTo(vacantHeadColour);
            t->setLabelDownColor(vacantBodyColour);
            t->setLabelDownColorTo(vacantBodyColour);
            t->setLabelDownFontColor(clRed);
        }
    }
    // Counts follow the tiles, so both reflect the same refresh.
    showCounts();
}

void TfmTableInfo::btnNextClick() {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    // The maximum plus a page step is the full content height; no value from pageDown leaves the
    // view where it is.
    if (const std::optional<int> to =
            TableBoardController::pageDown(bar->value(), bar->maximum() + bar->pageStep()))
        bar->setValue(*to);
}

void TfmTableInfo::btnPrevClick() {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    if (const std::optional<int> to = TableBoardController::pageUp(bar->value()))
        bar->setValue(*to);
}

void TfmTableInfo::TileMouseDown(TPanelVesk* t) {
    // The press is reported by position; the controller decides whether it becomes a long press.
    m_controller->pressTile(position(t));
}

// The release is not tied to a tile: it ends whichever press is pending.
void TfmTableInfo::TileMouseUp() {
    m_controller->releaseTile();
}

void TfmTableInfo::Timer2Timer() {
    m_controller->longPressEnded();
}

void TfmTableInfo::Timer3Timer() {
    m_controller->reArmEnded();
}

void TfmTableInfo::VacateTable(const QString& table) {
    m_controller->vacateTable(table);
}

void TfmTableInfo::DoubleClick(TPanelVesk* t) {
    // Only an occupied tile opens orders; value gives an empty table number for a position out of
    // range.
    if (m_controller->tableState(position(t)).occupied)
        ShowTableOrders(m_controller->tables().value(position(t) - 1).tblNo);
}

void TfmTableInfo::ShowTableOrders(const QString& table) {
    m_controller->showTableOrders(table);
}

// The detail opens with its rows already read; the tiles rest until a second after it closed.
void TfmTableInfo::showTableOrders(const QString& table, const db::ResultSet& rows) {
    if (!m_orderView)
        m_orderView = new TfmTableOrderView(PopupMenu1, this);
    m_orderView->showOrders(table, rows);
    m_seams.runModal(*m_orderView);
    // Reported after runModal returns, whether or not the detail was accepted.
    m_controller->tableOrdersClosed();
}

void TfmTableInfo::WaitLabelDblClick(int slot) {
    m_controller->seatWaiting(slot);
}

void TfmTableInfo::contextMenuEvent(QContextMenuEvent* event) {
    // The right button also pressed a tile: that press is no long press.
    TileMouseUp();
    // Opens at the pointer's screen position.
    PopupMenu1->exec(event->globalPos());
}

TableDialogSeams TfmTableInfo::dialogSeams() const {
    // Hands the dialogs the same gateway, messages, INI, runner and date as the board.
    return TableDialogSeams{m_seams.gateway, m_seams.messages, m_seams.mainConfig, m_seams.runModal,
                            m_seams.businessDate};
}

void TfmTableInfo::btnTblSettingClick() {
    m_controller->settingsOpened();
    {
        // Scoped so the dialog is destroyed before settingsClosed; the setup always reports a
        // save.
        TfmTableSetup dialog(dialogSeams(), m_controller->tableCount(), this);
        m_seams.runModal(dialog);
    }
    m_controller->settingsClosed(true);
}

void TfmTableInfo::TableNameClick() {
    m_controller->settingsOpened();
    bool saved = false;
    {
        TfmTblChange dialog(dialogSeams(), this);
        m_seams.runModal(dialog);
        // Renaming reports a save only when the dialog was accepted.
        saved = dialog.result() == QDialog::Accepted;
    }
    m_controller->settingsClosed(saved);
}
