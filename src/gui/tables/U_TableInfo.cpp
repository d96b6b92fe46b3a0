#include "tables/U_TableInfo.h"

#include "db/Worker.h"
#include "platform/Artwork.h"
#include "platform/ClickableLabel.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/U_IniInfo.h"
#include "tables/TableGridConfig.h"
#include "tables/TableStatements.h"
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

QFont nanum(int pixels, bool bold = true) {
    return platform::pixelFont(QStringLiteral("나눔고딕"), pixels, bold);
}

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

QString swatchStyle(TColor back) {
    return QStringLiteral("background: %1; border: 1px solid #444;").arg(toQColor(back).name());
}

} // namespace

TfmTableInfo::TfmTableInfo(TableBoardSeams seams, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_seams(std::move(seams))
    , Timer1(new QTimer(this))
    , Timer2(new QTimer(this))
    , Timer3(new QTimer(this)) {
    setObjectName(QStringLiteral("fmTableInfo"));
    setWindowTitle(QStringLiteral("테이블현황"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1024, 768);
    for (QTimer* timer : {Timer1, Timer2, Timer3}) {
        timer->setInterval(1000);
        timer->setSingleShot(false);
    }
    connect(Timer1, &QTimer::timeout, this, &TfmTableInfo::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TfmTableInfo::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TfmTableInfo::Timer3Timer);
    buildControls();
}

TfmTableInfo::~TfmTableInfo() = default;

void TfmTableInfo::buildControls() {
    // The background picture first, so that every other control lies over it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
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
    connect(btnMinimizeImage, &platform::ClickableLabel::doubleClicked, this,
            &QWidget::showMinimized);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(2, 72, 842, gridHeight);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("TableGrid"));
    m_grid->setStyleSheet(QStringLiteral("background: white;"));
    m_grid->resize(gridWidthOnePage, gridHeight);
    ScrollBox1->setWidget(m_grid);

    // The right-hand column: captions, counts, the waiting list and the band legend.
    const QStringList captions = {QStringLiteral("전체좌석"), QStringLiteral("사용좌석"),
                                  QStringLiteral("빈 좌 석"), QStringLiteral("대 기 자")};
    const std::array<int, 4> ys = {80, 120, 161, 203};
    const std::array<const char*, 4> names = {"lbMaxTable", "lbUseTable", "lbEmptyTable",
                                              "lbWaitTable"};
    std::array<QLabel*, 4> counts{};
    for (int i = 0; i < 4; ++i) {
        label(this, "", {850, ys[i], 110, 27}, nanum(18), QStringLiteral("white"),
              Qt::AlignLeft | Qt::AlignVCenter)
            ->setText(captions[i]);
        counts[i] = label(this, names[i], {962, ys[i], 57, 27}, nanum(24), QStringLiteral("black"));
        counts[i]->setStyleSheet(QStringLiteral("color: black; background: #f4f4f4;"));
        counts[i]->setText(QStringLiteral("0"));
    }
    lbMaxTable = counts[0];
    lbUseTable = counts[1];
    lbEmptyTable = counts[2];
    lbWaitTable = counts[3];

    label(this, "", {850, 244, 170, 30}, nanum(18), QStringLiteral("yellow"))
        ->setText(QStringLiteral("대기자 명단"));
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

    edFocus = new QLineEdit(this);
    edFocus->setObjectName(QStringLiteral("edFocus"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* tableName = PopupMenu1->addAction(QStringLiteral("테이블 명칭 변경"));
    tableName->setObjectName(QStringLiteral("TableName"));
    connect(tableName, &QAction::triggered, this, &TfmTableInfo::TableNameClick);
}

QLabel* TfmTableInfo::countLabel(int index) const {
    return std::array<QLabel*, 4>{lbMaxTable, lbUseTable, lbEmptyTable,
                                  lbWaitTable}[static_cast<std::size_t>(index)];
}

void TfmTableInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfmTableInfo::FormShow() {
    edFocus->move(-5000, edFocus->y());
    edFocus->setFocus();
    const QString& date = m_seams.businessDate;
    EdDate->setText(date.mid(0, 4) + u'-' + date.mid(4, 2) + u'-' + date.mid(6, 2));
    LoadTimeBands();
    TableRead();
    Timer1->start();
}

void TfmTableInfo::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    QWidget::closeEvent(event);
}

void TfmTableInfo::btnCloseClick() {
    close();
}

void TfmTableInfo::LoadTimeBands() {
    const TimeBandsRead read = tables::LoadTimeBands(*m_seams.mainConfig, programTimeBands());
    programTimeBands() = read.bands;
    m_bands = read.bands;
    for (std::size_t n = 0; n < 4; ++n) {
        pnlTime[n]->setStyleSheet(swatchStyle(m_bands[n].backColor));
        edTimeCount[n]->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                          .arg(toQColor(m_bands[n].textColor).name()));
        edTimeMinutes[n]->setText(QString::number(m_bands[n].minutes));
    }
    if (read.error)
        m_seams.messages->error(texts::bandsFailed + *read.error);
}

QList<TPanelVesk*> TfmTableInfo::tiles() const {
    return m_grid->findChildren<TPanelVesk*>(QString(), Qt::FindDirectChildrenOnly);
}

TPanelVesk* TfmTableInfo::tile(int position) const {
    return m_grid->findChild<TPanelVesk*>(tileName(position), Qt::FindDirectChildrenOnly);
}

void TfmTableInfo::ClearTiles() {
    const QList<TPanelVesk*> all = tiles();
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        delete all[i];
}

void TfmTableInfo::TableRead() {
    ClearTiles();
    m_grid->resize(gridWidthOnePage, gridHeight);
    // A refresh still out belongs to the tiles just freed.
    ++m_generation;
    const TableListRead answer =
        db::orNoAnswer(m_seams.connection->run([](db::Connection& c) { return readTableList(c); }));
    if (answer.error) {
        m_seams.messages->error(texts::tableReadFailed + answer.error->trimmed());
        return;
    }
    TableCount = static_cast<int>(answer.tables.size());
    m_tableNumbers.clear();
    for (const TableRow& row : answer.tables)
        m_tableNumbers.append(row.tblNo);
    lbMaxTable->setText(QString::number(TableCount));
    if (TableCount == 0)
        return;
    const TableGrid grid = ReadTableGrid(*m_seams.mainConfig);
    if (grid.error)
        m_seams.messages->error(texts::gridFailed + *grid.error);
    m_geometry = tableGeometry(grid.cols, grid.rows, TableCount);
    if (!m_geometry.tiles)
        return;
    const int rowsNeeded = (TableCount + grid.cols - 1) / grid.cols;
    m_grid->resize(
        m_geometry.gridWidth,
        std::max(gridHeight, rowsNeeded * (m_geometry.tile.height() + tileGap) + tileGap));
    for (int m = 1; m <= TableCount; ++m) {
        auto* t = new TPanelVesk(m_grid);
        t->setObjectName(tileName(m));
        t->setGeometry(QRect(m_geometry.position(m), m_geometry.tile));
        t->setImageBodyVisible(false);
        t->setPenColor(buildPenColour);
        t->setLabelHeadAlign(LabelAlign::Top);
        t->setLabelHeadHeight(m_geometry.headHeight);
        t->setLabelHeadColor(vacantHeadColour);
        t->setLabelHeadColorTo(vacantHeadColour);
        QFont head = platform::pixelFont(QStringLiteral("나눔고딕"), 16, true);
        t->setLabelHeadFont(head);
        t->setLabelHeadFontColor(clWhite);
        t->setLabelHeadStr(answer.tables[m - 1].tblNm);
        t->setLabelDownAlign(LabelAlign::Client);
        t->setLabelDownColor(vacantBodyColour);
        t->setLabelDownColorTo(vacantBodyColour);
        t->setLabelDownFont(platform::pixelFont(QStringLiteral("굴림체"), 16, true));
        t->setLabelDownAlignment(Qt::AlignLeft);
        t->setLabelDownLayout(TextLayout::Top);
        t->setLabelDownStr(QString());
        t->setHint(QString());
        connect(t, &TPanelVesk::doubleClicked, this, [this, t] { DoubleClick(t); });
        connect(t, &TPanelVesk::mouseDown, this, [this, t] { TileMouseDown(t); });
        connect(t, &TPanelVesk::mouseUp, this, &TfmTableInfo::TileMouseUp);
        t->show();
    }
}

void TfmTableInfo::Timer1Timer() {
    Timer1->stop();
    TimeLabel->setText(
        QStringLiteral("[ ") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
        QStringLiteral(" ]"));
    TableInfo();
}

// Hands the refresh to the database thread; its answer comes back here and starts Timer1 again.
void TfmTableInfo::TableInfo() {
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    const quint64 generation = m_generation;
    TableRefreshRequest request{m_seams.businessDate, m_seams.stationName, m_tableNumbers,
                                m_geometry.lineChars, m_geometry.lineLimit};
    QPointer<TfmTableInfo> self(this);
    m_seams.connection->post([request](db::Connection& c) { return readTableBoard(c, request); },
                             [self, generation](std::optional<TableRefreshResult> answer) {
                                 if (!self)
                                     return;
                                 self->m_refreshPending = false;
                                 if (generation == self->m_generation)
                                     self->applyRefresh(db::orNoAnswer(std::move(answer)));
                                 if (self->DialogBusy != 2 && !self->m_settingsOpen &&
                                     self->isVisible())
                                     self->Timer1->start();
                             });
}

void TfmTableInfo::applyRefresh(const TableRefreshResult& result) {
    if (result.error) {
        // One box per outage: the next ticks try again without another box.
        if (!m_refreshFailing)
            m_seams.messages->error(texts::tableInfoFailed + result.error->trimmed());
        m_refreshFailing = true;
        return;
    }
    m_refreshFailing = false;
    BandCounts = {};
    for (int s = 1; s <= TableCount && s <= result.tables.size(); ++s) {
        TPanelVesk* t = tile(s);
        if (!t)
            continue;
        const TableState& state = result.tables[s - 1];
        if (state.occupied) {
            t->setLabelDownStr(state.text);
            t->setHint(m_tableNumbers.value(s - 1));
            t->setPenColor(occupiedColour);
            t->setLabelHeadColor(occupiedColour);
            t->setLabelHeadColorTo(occupiedColour);
            const BandChoice choice = chooseBand(state.minutes, m_bands);
            if (choice.colours) {
                t->setLabelDownColor(choice.colours->back);
                t->setLabelDownColorTo(choice.colours->back);
                t->setLabelDownFontColor(choice.colours->text);
            }
            if (choice.band > 0)
                ++BandCounts[static_cast<std::size_t>(choice.band - 1)];
        } else {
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
    UsedCount = result.usedCount;
    WaitCount = static_cast<int>(result.waiting.size());
    lbUseTable->setText(QString::number(UsedCount));
    lbEmptyTable->setText(QString::number(TableCount - UsedCount));
    lbWaitTable->setText(QString::number(WaitCount));
    for (std::size_t n = 0; n < 4; ++n)
        edTimeCount[n]->setText(QString::number(BandCounts[n]));
    for (int s = 0; s < waitingSlots; ++s)
        m_waitSlots[static_cast<std::size_t>(s)]->setText(
            s < result.waiting.size() ? result.waiting[s] : QString());
}

void TfmTableInfo::btnNextClick() {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    if (const std::optional<int> to = nextPage(bar->value(), bar->maximum() + bar->pageStep()))
        bar->setValue(*to);
}

void TfmTableInfo::btnPrevClick() {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    if (const std::optional<int> to = previousPage(bar->value()))
        bar->setValue(*to);
}

void TfmTableInfo::TileMouseDown(TPanelVesk* t) {
    const QString table = t->hint().trimmed();
    if (!table.isEmpty() && DialogBusy != 2) {
        PressedTable = table;
        Timer2->start();
    }
}

void TfmTableInfo::TileMouseUp() {
    PressedTable.clear();
    Timer2->stop();
}

void TfmTableInfo::Timer2Timer() {
    Timer2->stop();
    if (DialogBusy != 2 && !PressedTable.isEmpty())
        VacateTable(QString(PressedTable)); // a copy: VacateTable clears PressedTable
}

void TfmTableInfo::Timer3Timer() {
    Timer3->stop();
    DialogBusy = 0;
}

void TfmTableInfo::VacateTable(const QString& table) {
    DialogBusy = 2;
    PressedTable.clear();
    Timer2->stop();
    Timer3->stop();
    Timer1->stop();
    if (!table.isEmpty() && m_seams.messages->askOkCancel(platform::MessageIcon::Information,
                                                          texts::askVacate.toString())) {
        const QString sql = statements::vacateTable(m_seams.businessDate, table);
        const std::optional<QString> error =
            db::orNoAnswer(m_seams.connection->run([sql](db::Connection& c) {
                return writeTableTag(c, sql);
            })).error;
        if (error)
            m_seams.messages->error(texts::vacateFailed + error->trimmed());
    }
    Timer3->start();
    Timer1->start();
    Timer2->stop();
}

void TfmTableInfo::DoubleClick(TPanelVesk* t) {
    const QString table = t->hint().trimmed();
    if (!table.isEmpty())
        ShowTableOrders(table);
}

void TfmTableInfo::ShowTableOrders(const QString& table) {
    DialogBusy = 2;
    PressedTable.clear();
    Timer2->stop();
    Timer3->stop();
    Timer1->stop();
    if (!m_orderView)
        m_orderView =
            new TfmTableOrderView(TableOrderViewSeams{m_seams.connection, m_seams.stationName,
                                                      m_seams.businessDate, m_seams.messages},
                                  this);
    m_orderView->setTable(table);
    m_seams.runModal(*m_orderView);
    Timer3->start();
    Timer1->start();
}

void TfmTableInfo::WaitLabelDblClick(int slot) {
    const QString number = m_waitSlots[static_cast<std::size_t>(slot - 1)]->text().trimmed();
    if (number.isEmpty())
        return;
    if (m_seams.callPager)
        m_seams.callPager(number, QStringLiteral("1"));
    if (!m_seams.messages->askOkCancel(platform::MessageIcon::Information,
                                       texts::askSeatWaiting(number)))
        return;
    Timer1->stop();
    const QString sql = statements::vacateWaiting(m_seams.businessDate, number);
    const std::optional<QString> error =
        db::orNoAnswer(m_seams.connection->run([sql](db::Connection& c) {
            return writeTableTag(c, sql);
        })).error;
    if (error)
        m_seams.messages->error(texts::waitFailed + error->trimmed());
    Timer1->start();
}

void TfmTableInfo::contextMenuEvent(QContextMenuEvent* event) {
    // The right button also pressed a tile: that press is no long press.
    TileMouseUp();
    PopupMenu1->exec(event->globalPos());
}

TableDialogSeams TfmTableInfo::dialogSeams() const {
    return TableDialogSeams{m_seams.connection, m_seams.messages, m_seams.mainConfig,
                            m_seams.runModal};
}

void TfmTableInfo::btnTblSettingClick() {
    Timer1->stop();
    m_settingsOpen = true;
    {
        TfmTableSetup dialog(dialogSeams(), TableCount, this);
        m_seams.runModal(dialog);
    }
    m_settingsOpen = false;
    LoadTimeBands();
    TableRead();
    Timer1->start();
}

void TfmTableInfo::TableNameClick() {
    Timer1->stop();
    m_settingsOpen = true;
    bool saved = false;
    {
        TfmTblChange dialog(dialogSeams(), this);
        m_seams.runModal(dialog);
        saved = dialog.result() == QDialog::Accepted;
    }
    m_settingsOpen = false;
    if (saved) {
        LoadTimeBands();
        TableRead();
    }
    Timer1->start();
}
