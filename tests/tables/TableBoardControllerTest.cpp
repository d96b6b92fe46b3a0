#include "tables/TableBoardController.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Worker.h"
#include "platform/U_IniInfo.h"
#include "pos/PosGateway.h"
#include "tables/TableTexts.h"

#include "PosRows.h"
#include "RecordingMessageSink.h"
#include "TcpRelay.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The table board without a window, against the test server: what one refresh shows for two
// tables and two waiting guests, the cook's writes and what they tell, a failed table list, and
// presses made while the network holds an answer.
namespace {

using namespace Qt::Literals::StringLiterals;

const QString day = u"20260301"_s;
const QString station = u"KITCHEN-1"_s;
// The board's clock: the minutes are counted against it.
const QDateTime noon = QDateTime::fromString(u"2026-03-01 12:00:00"_s, u"yyyy-MM-dd HH:mm:ss"_s);

class TableBoardControllerTest : public ::testing::Test {
public:
    void SetUp() override {
        testdb::connectEmpty(pos);
        for (const QString& name : {u"창가"_s, u"홀 2"_s, u"룸"_s})
            db::executeWrite(pos, u"insert into ti_table_kiosk (tbl_nm) values (%1)"_s.arg(
                                      db::sql::quoted(name)));
        QFile option(folder.filePath(u"Option.ini"_s));
        ASSERT_TRUE(option.open(QIODevice::WriteOnly));
        option.write("[BRON_TIX]\r\nColor01=65280\r\nColor11=1\r\nTime01=10\r\n"
                     "Color02=16711680\r\nColor12=2\r\nTime02=30\r\n");
    }

    // Connects the board's worker, straight or through the relay.
    void connect(std::optional<quint16> relayPort = std::nullopt) {
        db::ConnectionSettings settings = testdb::settings();
        if (relayPort)
            settings.host = u"127.0.0.1/"_s + QString::number(*relayPort);
        ASSERT_FALSE(worker.connect(settings));
        board = std::make_unique<tables::TableBoardController>(tables::TableControllerSeams{
            .gateway = &gateway,
            .messages = &messages,
            .ini = &ini,
            .station = station,
            .businessDate = day,
            .callPager = [this](const QString& number) { calls.append(number); },
            .clock = [] { return noon; }});
    }

    void addTag(const QString& waitNo, const QString& tblNo, const QString& regDt,
                const QString& salSeq, const QString& vacancy = u"N"_s) {
        db::executeWrite(pos,
                         u"insert into os_table_tag (sal_ymd, wait_no, sal_seq, tbl_no, "
                         "reg_dt, vacancy) values (%1, %2, %3, %4, %5, %6)"_s.arg(
                             db::sql::quoted(day), db::sql::quoted(waitNo), db::sql::quoted(salSeq),
                             tblNo.isNull() ? u"null"_s : db::sql::quoted(tblNo),
                             db::sql::quoted(regDt), db::sql::quoted(vacancy)));
    }
    void addItem(const QString& salSeq, const QString& seqNo, const QString& name, int orderNo,
                 const QString& clrCd = {}) {
        posrows::Line line{
            .salYmd = day, .salSeq = salSeq, .seqNo = seqNo, .prodCd = u"P1"_s, .name = name};
        line.qty = 1;
        line.clrCd = clrCd;
        line.orderNo = orderNo;
        posrows::addLine(pos, line);
    }
    // Two tables in use (one with two tags), a vacated tag on the third, two waiting guests; a
    // cancelled line and the vacated tag's line stay off the tiles.
    void seedDay() {
        addTag(u"11"_s, u"0001"_s, u"2026-03-01 11:25:00"_s, u"000001"_s);
        addTag(u"12"_s, u"0001"_s, u"2026-03-01 11:50:00"_s, u"000002"_s);
        addTag(u"13"_s, u"0002"_s, u"2026-03-01 11:48:30"_s, u"000003"_s);
        addTag(u"14"_s, u"0003"_s, u"2026-03-01 10:00:00"_s, u"000004"_s, u"Y"_s);
        addTag(u"21"_s, {}, u"2026-03-01 11:40:00"_s, u"000005"_s);
        addTag(u"22"_s, u""_s, u"2026-03-01 11:45:00"_s, u"000006"_s);
        addItem(u"000001"_s, u"001"_s, u"라면"_s, 11);
        addItem(u"000001"_s, u"002"_s, u"김밥"_s, 11, u"1"_s); // cancelled
        addItem(u"000002"_s, u"001"_s, u"우동"_s, 12);
        addItem(u"000003"_s, u"001"_s, u"쫄면"_s, 13);
        addItem(u"000004"_s, u"001"_s, u"떡볶이"_s, 14);
    }

    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !gateway.busy(); }, 15000));
    }
    void startBoard() {
        board->start();
        settle();
        board->tick();
        settle();
    }
    QString vacancy(const QString& waitNo) {
        return db::firstRead(pos, u"select vacancy from os_table_tag where wait_no = %1"_s.arg(
                                      db::sql::quoted(waitNo)))
            .field(0, u"vacancy")
            .toString();
    }

    db::Connection pos;
    db::Worker worker;
    pos::PosGateway gateway{worker};
    QTemporaryDir folder;
    TIniInfo ini{folder.path()};
    RecordingMessageSink messages;
    QStringList calls;
    std::unique_ptr<tables::TableBoardController> board;
};

TEST_F(TableBoardControllerTest, ARefreshShowsEachTableItsOwnTagsAndTheWaitingGuests) {
    seedDay();
    connect();
    startBoard();
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    ASSERT_EQ(board->tableCount(), 3);

    const struct {
        int position;
        bool occupied;
        std::optional<qint64> minutes;
        QString text;
        int band;
    } tiles[] = {
        // Minutes of the earlier tag; both tags' lines; the cancelled line left out.
        {1, true, 35, u"   == 35분 ==\r\n\r\n라면          [1]\r\n우동          [1]"_s, 2},
        {2, true, 11, u"   == 11분 ==\r\n\r\n쫄면          [1]"_s, 1},
        {3, false, std::nullopt, QString(), 0}, // its only tag was vacated
    };
    for (const auto& t : tiles) {
        SCOPED_TRACE(t.position);
        const tables::TableState state = board->tableState(t.position);
        EXPECT_EQ(state.occupied, t.occupied);
        EXPECT_EQ(state.minutes, t.minutes);
        EXPECT_EQ(state.text, t.text);
        EXPECT_EQ(board->bandOf(t.position).band, t.band);
    }
    EXPECT_EQ(board->usedCount(), 2);
    EXPECT_EQ(board->emptyCount(), 1);
    EXPECT_EQ(board->waiting(), (QStringList{u"21"_s, u"22"_s}));
    EXPECT_EQ(board->bandCounts(), (std::array<int, 4>{1, 1, 0, 0}));
}

// Each write closes its own tags only and tells the cook when it found nothing to change: the
// guest seated by the kiosk after the board last read the list keeps the table.
TEST_F(TableBoardControllerTest, TheCooksWritesActOnTheirOwnTagsAndTellWhenNothingChanged) {
    const struct {
        const char* name;
        std::function<void(TableBoardControllerTest&)> act;
        QString vacancies; // tags 11 12 13 14 21 22 after the write
        QString told;      // the box after the question, if any
    } cases[] = {
        {"table 0001 held",
         [](auto& t) { t.board->pressTile(1), t.board->longPressEnded(); },
         u"YYNYNN"_s,
         {}},
        {"guest 22 seated", [](auto& t) { t.board->seatWaiting(2); }, u"NNNYNY"_s, {}},
        {"guest 21 seated by the kiosk since the last read",
         [](auto& t) {
             db::executeWrite(t.pos,
                              u"update os_table_tag set tbl_no = '0003' where wait_no = '21'"_s);
             t.board->seatWaiting(1);
         },
         u"NNNYNN"_s, tables::texts::alreadySeated(u"21"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::emptyAllTables(pos);
        SetUp();
        seedDay();
        connect();
        startBoard();
        messages.boxes.clear();
        c.act(*this);
        EXPECT_TRUE(board->actionRunning());
        settle();
        QString vacancies;
        for (const char* tag : {"11", "12", "13", "14", "21", "22"})
            vacancies += vacancy(QString::fromLatin1(tag));
        EXPECT_EQ(vacancies, c.vacancies);
        ASSERT_GE(messages.boxes.size(), 1);
        EXPECT_TRUE(messages.boxes[0].question);
        EXPECT_EQ(messages.boxes.size(), c.told.isEmpty() ? 1 : 2);
        if (!c.told.isEmpty()) {
            EXPECT_EQ(messages.boxes.last().text, c.told);
        }
        // The board shows the database again: the seated guest is no longer waiting.
        settle();
        if (!c.told.isEmpty()) {
            EXPECT_EQ(board->waiting(), QStringList{u"22"_s});
            EXPECT_TRUE(board->tableState(3).occupied);
        }
        worker.disconnect();
    }
}

// A failed table list keeps the tiles shown, says so, and counts over those tiles.
TEST_F(TableBoardControllerTest, AFailedTableListIsToldAndTheCountsStayTrueToTheTilesShown) {
    TcpRelay relay(u"127.0.0.1"_s, testdb::serverName().section(u'/', 1).toUShort());
    seedDay();
    connect(relay.port());
    startBoard();
    ASSERT_EQ(board->tableCount(), 3);

    db::executeWrite(pos, u"delete from ti_table_kiosk where tbl_no = '0003'"_s);
    relay.setRefusing(true);
    relay.cut();
    int builds = 0;
    QObject::connect(board.get(), &tables::TableBoardController::tablesBuilt, [&] { ++builds; });
    board->readTables();
    settle();
    ASSERT_FALSE(messages.boxes.isEmpty());
    EXPECT_TRUE(messages.boxes[0].text.startsWith(tables::texts::tableReadFailed));
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(board->tableCount(), 3);
    EXPECT_EQ(board->usedCount() + board->emptyCount(), board->tableCount());

    relay.setRefusing(false);
    board->readTables();
    settle();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(board->tableCount(), 2);
    EXPECT_EQ(board->usedCount(), 0); // the tiles built anew wait for their refresh
    EXPECT_EQ(board->emptyCount(), 2);
    board->tick();
    settle();
    EXPECT_EQ(board->usedCount(), 2);
    EXPECT_EQ(board->emptyCount(), 0);
}

// While the network holds the answer of a press, other presses change nothing, and the action
// pressed is done once when the answer comes.
TEST_F(TableBoardControllerTest, PressesDuringAHeldAnswerChangeNothingAndTheActionIsDoneOnce) {
    TcpRelay relay(u"127.0.0.1"_s, testdb::serverName().section(u'/', 1).toUShort());
    seedDay();
    connect(relay.port());
    startBoard();
    messages.boxes.clear();

    relay.setStalled(true);
    board->pressTile(1);
    board->longPressEnded();
    ASSERT_TRUE(board->actionRunning());
    // Held tile, the same tile again, another tile, a waiting guest, the order detail.
    int detailOpened = 0;
    QObject::connect(board.get(), &tables::TableBoardController::tableOrdersRead,
                     [&] { ++detailOpened; });
    board->pressTile(1);
    board->longPressEnded();
    board->pressTile(2);
    EXPECT_FALSE(board->longPressTimer()->isActive());
    board->seatWaiting(1);
    board->showTableOrders(u"0002"_s);
    board->vacateTable(u"0002"_s);
    EXPECT_FALSE(board->refreshTimer()->isActive());
    QTest::qWait(300);
    EXPECT_EQ(messages.boxes.size(), 1); // the one question
    EXPECT_TRUE(calls.isEmpty());

    relay.setStalled(false);
    settle();
    EXPECT_EQ(detailOpened, 0);
    EXPECT_EQ(messages.boxes.size(), 1) << messages.texts().join(u'\n').toStdString();
    QString vacancies;
    for (const char* tag : {"11", "12", "13", "21", "22"})
        vacancies += vacancy(QString::fromLatin1(tag));
    EXPECT_EQ(vacancies, u"YYNNN"_s);
    EXPECT_FALSE(board->tableState(1).occupied);
    EXPECT_TRUE(board->refreshTimer()->isActive() || board->refreshPending());
}

// The cook closes the table board while its refresh waits for the server: the answer that comes
// afterwards finds no board and is dropped (it was delivered to the deleted board before).
TEST_F(TableBoardControllerTest, AnAnswerAfterTheBoardClosedIsDropped) {
    TcpRelay relay(u"127.0.0.1"_s, testdb::serverName().section(u'/', 1).toUShort());
    addTag(u"1"_s, u"0001"_s, u"2026-03-01 11:50:00"_s, u"000001"_s);
    connect(relay.port());
    relay.setStalled(true);
    board->refresh();
    QCoreApplication::processEvents();
    board.reset();
    relay.setStalled(false);
    settle();
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
}

} // namespace
