/*
 * Runs the table board window TfmTableInfo against the test server. Rows are seeded and checked
 * through one direct connection, while the board reads and writes through a worker behind the POS
 * gateway. The fixture empties the tables, connects the worker, and builds the board with seams
 * that record message boxes, queued answers, pager calls and modal dialogs. Tests call the board's
 * timer and mouse handlers directly rather than waiting on real timers. They then wait until the
 * gateway is idle or the refresh has finished before checking tiles, labels and each tag's vacancy
 * column. The statement and write tests use the direct connection with no board.
 */
#include "db/PosTime.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Worker.h"
#include "platform/U_IniInfo.h"
#include "pos/PosGateway.h"
#include "tables/TableBoardData.h"
#include "tables/TableStatements.h"
#include "tables/TableTexts.h"
#include "tables/U_TableInfo.h"
#include "tables/U_TableOrderView.h"

#include "PosRows.h"
#include "RecordingMessageSink.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The table board against the test server: its statements, one refresh on the tiles, vacating
// by a long press, calling and seating a waiting guest, the order detail.
namespace {

using namespace Qt::Literals::StringLiterals;

// Kept as a Latin-1 literal; each use converts it with QString::fromLatin1 or QLatin1StringView.
constexpr auto day = "20260301";
const QString station = u"KITCHEN-1"_s;

class TableBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdb::connectEmpty(pos);
        // worker.connect gives a false value on success, so the board's own connection is up
        // before any test opens the board.
        ASSERT_FALSE(worker.connect(testdb::settings()));
    }

    // A tag registered minutesAgo minutes ago by the server's clock.
    void addTag(const QString& waitNo, const QString& tblNo, int minutesAgo,
                const QString& salSeq = u"000001"_s) {
        // The server computes reg_dt as its current time minus the minutes, cast to text and cut
        // to 19 characters, so minute counts never depend on the test machine's clock. The first
        // arg fills %1, the three-value arg %2 to %4, the last %5. A null tblNo writes SQL null
        // and an empty one an empty string; the tests treat both as waiting guests.
        db::executeWrite(
            pos,
            u"insert into os_table_tag (sal_ymd, wait_no, sal_seq, tbl_no, reg_dt, vacancy) "
            "values ('%1', %2, %3, %4, substring(cast(dateadd(-%5 minute to "
            "current_timestamp) as varchar(32)) from 1 for 19), 'N')"_s.arg(QLatin1StringView(day))
                .arg(db::sql::quoted(waitNo), db::sql::quoted(salSeq),
                     tblNo.isNull() ? u"null"_s : db::sql::quoted(tblNo))
                .arg(minutesAgo));
    }
    // Every line has quantity 2, which is why tiles show [2] and the order detail shows 2; ordGb
    // and clrCd stay empty unless given, and the product defaults to P1.
    void addItem(const QString& salSeq, const QString& seqNo, const QString& name, int orderNo,
                 const QString& ordGb = {}, const QString& clrCd = {},
                 const QString& prodCd = u"P1"_s) {
        posrows::Line line{.salYmd = QString::fromLatin1(day),
                           .salSeq = salSeq,
                           .seqNo = seqNo,
                           .prodCd = prodCd,
                           .name = name};
        line.qty = 2;
        line.ordGb = ordGb;
        line.clrCd = clrCd;
        line.orderNo = orderNo;
        posrows::addLine(pos, line);
    }
    // Reads through the direct connection, not the board's worker, and returns the vacancy of the
    // first row for that wait number; each test tag has its own number.
    QString vacancy(const QString& waitNo) {
        return db::firstRead(pos,
                             u"select vacancy, send_yn from os_table_tag where wait_no = %1"_s.arg(
                                 db::sql::quoted(waitNo)))
            .field(0, u"vacancy")
            .toString();
    }
    // Writes Option.ini into the temporary folder given to ini; its [BRON_TIX] keys set the time
    // bands, and the tests write it before opening the board.
    void writeOptionIni(const QByteArray& text) {
        QFile file(folder.filePath(u"Option.ini"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    TfmTableInfo& openBoard() {
        // Adds tables T1 to T3, which the tests expect to get numbers 0001 to 0003, the tiles'
        // hints; a second call would add three more, so each test opens the board once.
        for (int n = 1; n <= 3; ++n)
            db::executeWrite(pos, u"insert into ti_table_kiosk (tbl_nm) values ('T%1')"_s.arg(n));
        board = std::make_unique<TfmTableInfo>(TableBoardSeams{
            .gateway = &gateway,
            .stationName = station,
            .businessDate = QString::fromLatin1(day),
            .messages = &messages,
            .mainConfig = &ini,
            .runModal = [this](QDialog& dialog) { modal(dialog); },
            .callPager = [this](const QString& number,
                                const QString& mode) { calls.append(number + u' ' + mode); }});
        // Showing and waiting for exposure lets the board lay out its tiles; settle then waits for
        // any reads still in flight.
        board->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(board.get()));
        settle();
        return *board;
    }
    // Every answer the board waits for has come.
    void settle() {
        // An ASSERT inside a helper only leaves the helper, so a timeout fails the test while the
        // caller's next lines still run.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !gateway.busy(); }, 10000));
    }
    void refresh() {
        // Calls the refresh timer's handler directly, then waits until the board no longer reports
        // a refresh pending.
        board->Timer1Timer();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !board->refreshPending(); }, 10000));
    }

    // Seeds rows and reads results outside the board.
    db::Connection pos;
    // The gateway below takes this worker by reference; members are built in declaration order, so
    // the worker exists first.
    db::Worker worker;
    pos::PosGateway gateway{worker};
    QTemporaryDir folder;
    // Built after folder, whose path it takes.
    TIniInfo ini{folder.path()};
    RecordingMessageSink messages;
    QStringList calls;
    // The default runner returns at once without showing the dialog; the order detail test
    // replaces it.
    std::function<void(QDialog&)> modal = [](QDialog&) {};
    // Declared last, so it is destroyed first, before the gateway and worker it points to.
    std::unique_ptr<TfmTableInfo> board;
};

TEST_F(TableBoardTest, StatementsReadMinutesItemsAndWaitingGuests) {
    // Tags 11 and 12 share table 0001; 13 has a null table and 14 an empty one, both waiting
    // guests.
    addTag(u"11"_s, u"0001"_s, 35);
    addTag(u"12"_s, u"0001"_s, 3);
    addTag(u"13"_s, {}, 20);
    addTag(u"14"_s, u""_s, 10);
    // Only ramen qualifies for tag 11: the kimbap line is cancelled, product P9 is excluded for
    // this station below, and udon belongs to order 12.
    addItem(u"000001"_s, u"001"_s, u"라면"_s, 11, u"T"_s);
    addItem(u"000001"_s, u"002"_s, u"김밥"_s, 11, {}, u"1"_s); // cancelled
    addItem(u"000001"_s, u"003"_s, u"커피"_s, 11, {}, {}, u"P9"_s);
    addItem(u"000001"_s, u"004"_s, u"우동"_s, 12);
    posrows::excludeProduct(pos, station, u"P9"_s);

    const db::ResultSet tags =
        db::firstRead(pos, tables::statements::occupancy(QString::fromLatin1(day)));
    // All four tags come back; the 0001 tags are expected in rows 2 and 3, the 35-minute one
    // first.
    ASSERT_EQ(tags.rowCount(), 4);
    EXPECT_EQ(tags.field(2, u"TBL_NO").toString(), u"0001"_s);
    // Minutes run from the row's REG_DT to NOW_DT, which the server returns in the same query.
    const auto minutes = [&](qsizetype row) {
        return db::wholeMinutesBetween(tags.field(row, u"REG_DT").toString(),
                                       tags.field(row, u"NOW_DT").toString());
    };
    EXPECT_EQ(minutes(2), 35);
    EXPECT_EQ(minutes(3), 3);

    const db::ResultSet items = db::firstRead(
        pos, tables::statements::tagItems(QString::fromLatin1(day), u"000001"_s, u"11"_s, station));
    // ordGb T prefixes the name as (T), and QTY reads back as text.
    ASSERT_EQ(items.rowCount(), 1);
    EXPECT_EQ(items.field(0, u"KIC_SEND_NM").toString(), u"(T)라면"_s);
    EXPECT_EQ(items.field(0, u"QTY").toString(), u"2"_s);

    const db::ResultSet waiting =
        db::firstRead(pos, tables::statements::waitingGuests(QString::fromLatin1(day)));
    ASSERT_EQ(waiting.rowCount(), 2);
    EXPECT_EQ(waiting.field(0, u"Wait_No").toString(), u"13"_s); // registered first
    EXPECT_EQ(waiting.field(1, u"Wait_No").toString(), u"14"_s);

    // A quote in a table number stays inside its literal.
    EXPECT_NO_THROW(
        db::executeWrite(pos, tables::statements::vacateTable(QString::fromLatin1(day), u"0'1"_s)));
}

// Two tables, two waiting guests, a guest seated since the cook's call and a guest already
// gone: each write closes exactly its own tags and counts them.
TEST_F(TableBoardTest, VacatingClosesOnlyItsOwnTagsAndCountsThem) {
    const QString date = QString::fromLatin1(day);
    const struct {
        const char* name;
        QString sql;
        qint64 rows;
        QString vacancies; // tags 11 12 13 21 22 23 24 after the write
    } cases[] = {
        {"table 0001", tables::statements::vacateTable(date, u"0001"_s), 2, u"YYNNNNY"_s},
        {"waiting guest 21", tables::statements::vacateWaiting(date, u"21"_s), 1, u"NNNYNNY"_s},
        {"waiting guest 22", tables::statements::vacateWaiting(date, u"22"_s), 1, u"NNNNYNY"_s},
        {"guest 23, seated since", tables::statements::vacateWaiting(date, u"23"_s), 0,
         u"NNNNNNY"_s},
        {"guest 24, gone", tables::statements::vacateWaiting(date, u"24"_s), 0, u"NNNNNNY"_s},
    };
    // Each case starts from emptied tables and the same seven tags, so the writes never add up
    // across cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::emptyAllTables(pos);
        addTag(u"11"_s, u"0001"_s, 30);
        addTag(u"12"_s, u"0001"_s, 20);
        addTag(u"13"_s, u"0002"_s, 10);
        addTag(u"21"_s, {}, 9);
        addTag(u"22"_s, u""_s, 8);
        // Tag 23 already has table 0002, like a guest seated after the cook's call, so
        // vacateWaiting leaves it and counts 0.
        addTag(u"23"_s, u"0002"_s, 7);
        addTag(u"24"_s, {}, 6);
        // Tag 24 is closed beforehand, so vacating it finds nothing to change.
        db::executeWrite(pos, u"update os_table_tag set vacancy = 'Y' where wait_no = '24'"_s);
        // writeTableTag runs the statement on the direct connection and reports the rows changed;
        // 0 is how a write that changed nothing shows.
        const tables::TableTagWrite write = tables::writeTableTag(pos, c.sql);
        EXPECT_EQ(write.error, std::nullopt);
        EXPECT_EQ(write.rowsChanged, c.rows);
        QString vacancies;
        // The string follows this order: in the first case YYNNNNY means 11 and 12 were closed by
        // the write, and 24 was already closed.
        for (const char* tag : {"11", "12", "13", "21", "22", "23", "24"})
            vacancies += vacancy(QString::fromLatin1(tag));
        EXPECT_EQ(vacancies, c.vacancies);
    }
}

TEST_F(TableBoardTest, RefreshPaintsBandsCountsAndTheFirstEightWaitingGuests) {
    // Band 1 starts at 10 minutes with background 65280, band 2 at 30 with 16711680, so tile 1 at
    // 35 minutes lands in band 2 and tile 2 at 12 in band 1.
    writeOptionIni("[BRON_TIX]\r\nColor01=65280\r\nColor11=1\r\nTime01=10\r\n"
                   "Color02=16711680\r\nColor12=2\r\nTime02=30\r\n");
    addTag(u"1"_s, u"0001"_s, 35);
    addTag(u"2"_s, u"0002"_s, 12, u"000002"_s);
    addTag(u"3"_s, u"9"_s, 12, u"000003"_s); // not a tile's number: neither occupied nor waiting
    // Twelve waiting guests 100 to 111, registered 40 down to 29 minutes ago: 100 is the earliest,
    // and the eight slots show 100 to 107.
    for (int w = 0; w < 12; ++w)
        addTag(u"%1"_s.arg(100 + w), {}, 40 - w, u"000%1"_s.arg(100 + w));
    // Seven lines on tag 1 exceed this tile size's six-line limit, so its caption ends with the
    // dots line.
    for (int i = 1; i <= 7; ++i)
        addItem(u"000001"_s, u"00%1"_s.arg(i), u"메뉴%1"_s.arg(i), 1);
    addItem(u"000002"_s, u"001"_s, u"라면"_s, 2);

    TfmTableInfo& b = openBoard();
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    ASSERT_EQ(b.tiles().size(), 3);
    // 162 by 167 is the tile TableRulesTest expects for a 5 by 4 grid with no scroll bar.
    EXPECT_EQ(b.tile(1)->geometry(), QRect(5, 5, 162, 167));
    refresh();
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();

    const tables::TPanelVesk* first = b.tile(1);
    EXPECT_EQ(first->hint(), u"0001"_s);
    EXPECT_EQ(first->labelHead()->color(), tables::occupiedColour);
    EXPECT_EQ(first->labelDown()->color(), 16711680u); // band 2 at 35 minutes
    EXPECT_TRUE(first->labelDown()->caption().startsWith(u"   == 35분 ==\r\n\r\n메뉴1"_s));
    EXPECT_TRUE(first->labelDown()->caption().endsWith(u"\r\n......"_s));
    EXPECT_EQ(b.tile(2)->labelDown()->color(), 65280u); // band 1 at 12 minutes
    EXPECT_EQ(b.tile(3)->hint(), QString());
    EXPECT_EQ(b.tile(3)->labelDown()->color(), tables::vacantBodyColour);
    // Label 1 counts used tiles (2), label 2 vacant ones (1), and label 3 reads 8 although 12 tags
    // wait.
    EXPECT_EQ(b.countLabel(1)->text(), u"2"_s);
    EXPECT_EQ(b.countLabel(2)->text(), u"1"_s);
    EXPECT_EQ(b.countLabel(3)->text(), u"8"_s);
    // Tile 1 is in band 2, tile 2 in band 1, vacant tile 3 in none.
    EXPECT_EQ(b.bandCounts(), (std::array<int, 4>{1, 1, 0, 0}));
    EXPECT_EQ(b.waitSlot(1)->text(), u"100"_s);
    EXPECT_EQ(b.waitSlot(8)->text(), u"107"_s);
    // PLENVO_TABLES_SHOTS=folder keeps a picture of the board for a look.
    if (const QString shots = qEnvironmentVariable("PLENVO_TABLES_SHOTS"); !shots.isEmpty())
        b.grab().save(shots + u"/table-board.png"_s);

    // A second refresh with nothing changed repaints no tile.
    int paints = 0;
    // Counts paint events on the labels it watches; returning false lets each event still reach
    // the label.
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count)
            : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                ++*n;
            return false;
        }
    } counter(&paints);
    // Delivers paints still queued from the first refresh before the filters go on, so only
    // repaints caused by the second refresh count.
    QApplication::processEvents();
    for (tables::TPanelVesk* t : b.tiles()) {
        t->labelDown()->installEventFilter(&counter);
        t->labelHead()->installEventFilter(&counter);
    }
    refresh();
    QApplication::processEvents();
    EXPECT_EQ(paints, 0);
}

// A tag whose REG_DT is not a time (the POS default '', a day that does not exist) fails its own
// tile only: that table shows occupied with its items, without minutes or band; the others
// refresh as usual.
TEST_F(TableBoardTest, ABadRegistrationTimeAffectsItsOwnTileOnly) {
    // Only band 1 is set, from 10 minutes.
    writeOptionIni("[BRON_TIX]\r\nColor01=65280\r\nColor11=1\r\nTime01=10\r\n");
    addTag(u"1"_s, u"0001"_s, 0, u"000001"_s);
    addTag(u"2"_s, u"0002"_s, 0, u"000002"_s);
    addTag(u"3"_s, u"0003"_s, 15, u"000003"_s);
    // An empty text and 30 February replace the server-made times of tags 1 and 2.
    db::executeWrite(pos, u"update os_table_tag set reg_dt = '' where wait_no = '1'"_s);
    db::executeWrite(
        pos, u"update os_table_tag set reg_dt = '2024-02-30 10:00:00' where wait_no = '2'"_s);
    addItem(u"000001"_s, u"001"_s, u"라면"_s, 1);
    TfmTableInfo& b = openBoard();
    refresh();
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    for (int t : {1, 2}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(b.tile(t)->labelHead()->color(), tables::occupiedColour);
        EXPECT_FALSE(b.tile(t)->labelDown()->caption().contains(u"분"_s));
    }
    // The header line is empty but its line breaks stay, and the item keeps its [2] quantity.
    EXPECT_EQ(b.tile(1)->labelDown()->caption(), u"\r\n\r\n라면          [2]"_s);
    EXPECT_TRUE(b.tile(3)->labelDown()->caption().startsWith(u"   == 15분 =="_s));
    EXPECT_EQ(b.tile(3)->labelDown()->color(), 65280u);
    // The two bad tiles count in no band; tile 3 at 15 minutes is band 1.
    EXPECT_EQ(b.bandCounts(), (std::array<int, 4>{1, 0, 0, 0}));
    // All three tables still count as used.
    EXPECT_EQ(b.countLabel(1)->text(), u"3"_s);
}

// A table deleted from the middle of the list leaves a gap in the numbers; each tile still shows
// its own table's guests, and vacating acts on that table.
TEST_F(TableBoardTest, AfterAGapEachTileShowsItsOwnTable) {
    // The only tag is on table 0003, the third tile before the delete.
    addTag(u"1"_s, u"0003"_s, 5);
    TfmTableInfo& b = openBoard();
    // Deleting 0002 after opening leaves numbers 0001 and 0003; TableRead rebuilds the tiles from
    // the new list before the refresh.
    db::executeWrite(pos, u"delete from ti_table_kiosk where tbl_no = '0002'"_s);
    b.TableRead();
    settle();
    refresh();
    ASSERT_EQ(b.tiles().size(), 2);
    // Tile 2 is now T3 and carries 0003's tag.
    EXPECT_EQ(b.tile(2)->labelHead()->caption(), u"T3"_s);
    EXPECT_EQ(b.tile(2)->hint(), u"0003"_s);
    EXPECT_EQ(b.tile(2)->labelHead()->color(), tables::occupiedColour);
    EXPECT_EQ(b.tile(1)->hint(), QString());
    EXPECT_EQ(b.countLabel(1)->text(), u"1"_s);
}

TEST_F(TableBoardTest, LongPressVacatesAShortOneDoesNothing) {
    addTag(u"1"_s, u"0001"_s, 5);
    TfmTableInfo& b = openBoard();
    refresh();
    tables::TPanelVesk* t = b.tile(1);
    ASSERT_EQ(t->hint(), u"0001"_s);

    // Released before the second is up.
    b.TileMouseDown(t);
    // Pressing an occupied tile starts timer2, the hold timer; releasing stops it, so no question
    // is asked.
    EXPECT_TRUE(b.timer2()->isActive());
    b.TileMouseUp();
    EXPECT_FALSE(b.timer2()->isActive());
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(vacancy(u"1"_s), u"N"_s);

    // Cancel changes nothing; the tiles rest until Timer3.
    messages.answers = {false};
    // The queued false answers the vacate question with cancel; Timer2Timer is called as if the
    // second had passed.
    b.TileMouseDown(t);
    b.Timer2Timer();
    EXPECT_EQ(messages.texts(), QStringList{tables::texts::askVacate.toString()});
    EXPECT_EQ(vacancy(u"1"_s), u"N"_s);
    // After the question the board reports dialogBusy 2, and a new press starts no hold timer
    // until Timer3Timer runs.
    EXPECT_EQ(b.dialogBusy(), 2);
    b.TileMouseDown(t);
    EXPECT_FALSE(b.timer2()->isActive());
    b.Timer3Timer();

    // Held for the second and confirmed.
    b.TileMouseDown(t);
    // With no answer queued, the test expects the write to go through.
    b.Timer2Timer();
    settle();
    EXPECT_EQ(vacancy(u"1"_s), u"Y"_s);
    // After the write a refresh is either scheduled or already under way, and timer3 runs before
    // presses are taken again.
    EXPECT_TRUE(b.timer1()->isActive() || b.refreshPending());
    EXPECT_TRUE(b.timer3()->isActive());
    b.Timer3Timer();
    refresh();
    EXPECT_EQ(t->hint(), QString());

    // A vacant tile does not react.
    b.TileMouseDown(t);
    // The tile's hint is now empty, and a vacant tile starts no hold timer.
    EXPECT_FALSE(b.timer2()->isActive());
}

TEST_F(TableBoardTest, AWaitingGuestIsCalledAndSeated) {
    addTag(u"77"_s, {}, 5);
    TfmTableInfo& b = openBoard();
    refresh();
    ASSERT_EQ(b.waitSlot(1)->text(), u"77"_s);
    // The first double-click pages guest 77 with mode 1 and asks; the queued false keeps the tag
    // open.
    messages.answers = {false};
    b.WaitLabelDblClick(1);
    EXPECT_EQ(calls, QStringList{u"77 1"_s});
    EXPECT_EQ(vacancy(u"77"_s), u"N"_s);
    // The second double-click pages again and, with no answer queued, closes the tag.
    b.WaitLabelDblClick(1);
    settle();
    EXPECT_EQ(messages.texts().last(), u"대기자 [ 77 ]\r\n삭제 처리 하시겠습니까?"_s);
    EXPECT_EQ(vacancy(u"77"_s), u"Y"_s);
    refresh();
    // After a refresh both the slot and the waiting count are empty.
    EXPECT_EQ(b.waitSlot(1)->text(), QString());
    EXPECT_EQ(b.countLabel(3)->text(), u"0"_s);
    b.WaitLabelDblClick(2); // an empty slot calls nobody
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(TableBoardTest, OrderDetailListsLinesBeforeTheirComponents) {
    addTag(u"5"_s, u"0002"_s, 5);
    // ordGb S shows the set line as (S); the coffee line is excluded for the station below.
    addItem(u"000001"_s, u"001"_s, u"세트A"_s, 5, u"S"_s);
    addItem(u"000001"_s, u"002"_s, u"커피"_s, 5, {}, {}, u"P9"_s);
    posrows::excludeProduct(pos, station, u"P9"_s);
    for (int click = 1; click <= 3; ++click)
        db::executeWrite(pos, u"insert into os_order_setitem (sal_ymd, sal_seq, tbl_sal_seq, "
                              "seq_no, click_no, prod_cd, prod_i_cd, prod_nm, qty) values ('%1', "
                              "'000001', '001', '%2', %3, 'S1', 'I%3', '구성%3', 1)"_s
                                  .arg(QLatin1StringView(day), click < 3 ? u"001"_s : u"002"_s)
                                  .arg(click));
    TfmTableInfo& b = openBoard();
    QStringList shown;
    // Runs where the board runs its dialog; it records the grid's name and quantity columns,
    // checks the picture, then closes the dialog by double-clicks.
    modal = [&](QDialog& dialog) {
        dialog.show();
        if (const QString shots = qEnvironmentVariable("PLENVO_TABLES_SHOTS"); !shots.isEmpty())
            dialog.grab().save(shots + u"/table-orders.png"_s);
        auto* grid = dialog.findChild<QTableWidget*>(u"DBAdvGrid1"_s);
        for (int r = 0; r < grid->rowCount(); ++r)
            shown.append(grid->item(r, 1)->text() + u' ' + grid->item(r, 2)->text());
        EXPECT_FALSE(dialog.findChild<QLabel*>(u"Image1"_s)->pixmap().isNull());
        // A double-click closes it wherever it lands in the list.
        const std::pair<QWidget*, QPoint> places[] = {
            {grid->viewport(), QPoint(50, 10)},                    // a line
            {grid->viewport(), QPoint(50, 400)},                   // below the lines
            {grid->horizontalHeader()->viewport(), QPoint(50, 10)} // the header
        };
        // Shown again before each click, since the previous double-click hid it; each click must
        // close it as rejected.
        for (const auto& [target, at] : places) {
            dialog.show();
            QTest::mouseDClick(target, Qt::LeftButton, {}, at);
            EXPECT_FALSE(dialog.isVisible()) << at.y();
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
    };
    // The dialog opens only after the board's read answers, so the test waits until lines are
    // recorded.
    b.ShowTableOrders(u"0002"_s);
    EXPECT_EQ(b.dialogBusy(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 10000));
    // Each component follows its set line with its own quantity 1; the set line keeps quantity 2
    // from addItem.
    EXPECT_EQ(shown, (QStringList{u"(S)세트A 2"_s, u"구성1 1"_s, u"구성2 1"_s}));
    EXPECT_EQ(b.dialogBusy(), 2);
    EXPECT_TRUE(messages.boxes.isEmpty());
}

} // namespace
