#include "board/U_FrameGrid.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "devices/DeviceTexts.h"
#include "devices/DeviceThread.h"
#include "platform/ClickableLabel.h"

#include "BoardFixture.h"
#include "PosRows.h"
#include "PseudoTerminal.h"
#include "RefusingTrigger.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The board's pager keys, the panels' number captions and the print queue, with
// pseudo-terminals as the pager transmitter and the printer.
namespace {

using namespace Qt::Literals::StringLiterals;

const QString day = u"20261212"_s;

class DeviceWindowTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_TRUE(pager.isOpen());
        ASSERT_TRUE(printer.isOpen());
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
    }

    // The board started with these sections appended to Config.Ini.
    void start(const QByteArray& sections) {
        writeConfig(testdb::serverName());
        {
            QFile file(folder.filePath(u"Config.Ini"_s));
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(sections);
        }
        installSkinLibrary();
        openStore(businessDay);
        ASSERT_TRUE(board().FormCreate());
        board().show();
        settleGateway();
        // The pager's port opens on its own thread; its failure comes back as a box.
        QTest::qWait(100);
    }

    QString buffSw(const QString& salSeq) {
        return db::firstRead(pos, u"select buff_sw from os_order_h where sal_ymd = '%1' and "
                                  "sal_seq = '%2'"_s.arg(day, salSeq))
            .field(0, u"buff_sw")
            .toString();
    }

    // Waits until the boxes number `count` (the devices answer on their own threads).
    bool boxes(qsizetype count) {
        return runUntil([&] { return messages.boxes.size() >= count; }, 5000);
    }

    QByteArray pagerOnPty() const {
        return "[Call Transmitter]\r\nPORT_NO=" + pager.path().toLocal8Bit() +
               "\r\nPORT_RATE=9600\r\n";
    }

    void type(const QString& text) { control<QLineEdit>("edBellNo")->setText(text); }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    QString field() { return control<QLineEdit>("edBellNo")->text(); }

    void addSale(int n, const QString& name, int qty = 1) {
        const QString salSeq = u"%1"_s.arg(n, 6, 10, QChar(u'0'));
        posrows::addPaidSale(pos,
                             {.salYmd = day, .salSeq = salSeq, .updDt = u"2026-12-12 12:00:00"_s},
                             u"R%1"_s.arg(n));
        posrows::addLine(pos, {.salYmd = day,
                               .salSeq = salSeq,
                               .seqNo = u"001"_s,
                               .prodCd = u"K001"_s,
                               .name = name,
                               .qty = qty,
                               .orderNo = 40 + n});
    }

    void printOnFinish(int port, const QString& rate) {
        db::executeWrite(
            pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name, op_value_int, "
                 "op_value_str) values ('104', %1, %2, %3)"_s.arg(db::sql::quoted(stationName))
                     .arg(port)
                     .arg(db::sql::quoted(rate)));
    }

    PseudoTerminal pager;
    PseudoTerminal printer;
};

TEST_F(DeviceWindowTest, TheCallBoxSendsItsFramesAndEmptiesTheField) {
    start(pagerOnPty());
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();

    type(u"7"_s);
    click("btnBellSend");
    EXPECT_EQ(field(), QString());
    EXPECT_EQ(pager.take(6).toHex(' '), "23 30 30 30 37 03");
    // The next call sends only its own number.
    type(u"12345"_s);
    click("btnBellDelete");
    EXPECT_EQ(field(), QString());
    EXPECT_EQ(pager.take(7).toHex(' '), "24 31 32 33 34 35 03");

    // An empty field does nothing; a letter fails with the message and empties the field.
    click("btnBellSend");
    EXPECT_TRUE(messages.boxes.isEmpty());
    type(u"a"_s);
    click("btnBellSend");
    EXPECT_EQ(field(), QString());
    ASSERT_TRUE(boxes(1));
    EXPECT_EQ(messages.texts(), QStringList{devices::texts::pagerCallFailed.toString()});
    EXPECT_TRUE(pager.take().isEmpty());
}

TEST_F(DeviceWindowTest, AnIncompletePagerSettingIsClearedAndEveryCallFails) {
    start("[Call Transmitter]\r\nPORT_NO=COM3\r\nPORT_RATE=\r\n");
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_TRUE(config().contains("PORT_NO=\r\nPORT_RATE=\r\n")) << config().toStdString();
    for (const char* key : {"btnBellSend", "btnBellDelete"}) {
        type(u"5"_s);
        click(key);
        EXPECT_EQ(field(), QString());
    }
    const QString failed = devices::texts::pagerCallFailed.toString();
    ASSERT_TRUE(boxes(2));
    EXPECT_EQ(messages.texts(), (QStringList{failed, failed}));
}

TEST_F(DeviceWindowTest, APagerPortThatDoesNotOpenIsReportedAtStart) {
    start("[Call Transmitter]\r\nPORT_NO=/dev/plenvo-no-such-port\r\nPORT_RATE=9600\r\n");
    ASSERT_TRUE(boxes(1));
    EXPECT_EQ(messages.texts(), QStringList{devices::texts::pagerOpenFailed.toString()});
}

TEST_F(DeviceWindowTest, ThePanelNumberCaptionCallsThePagerOfItsOrder) {
    start(pagerOnPty());
    board::TFrame1& first = *board().orderPanel(1);
    board::TFrame1& second = *board().orderPanel(2);
    addSale(1, u"김치찌개"_s);
    board().OrderWaitDataShow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.EdOrderNo->text() == u"41"_s; }, 20000));
    ASSERT_EQ(second.EdBillNo->text(), u"대기중"_s);

    QTest::mouseClick(second.Label1, Qt::LeftButton); // an empty panel calls nobody
    QTest::mouseClick(first.Label1, Qt::LeftButton);
    EXPECT_EQ(pager.take(6).toHex(' '), "23 30 30 34 31 03");
    EXPECT_TRUE(pager.take().isEmpty());
    EXPECT_TRUE(messages.boxes.isEmpty());
}

// A completion reads its tickets before it marks the order, and hands them to the printer only
// once it committed: each ticket is followed by the cut, a double tap prints them once, and the
// tickets of a completion that failed are never printed.
TEST_F(DeviceWindowTest, ACompletionPrintsItsOwnTicketsOnceAfterItCommitted) {
    printOnFinish(5, u"9600"_s);
    addSale(1, u"김치찌개"_s, 2);
    addSale(2, u"떡볶이"_s);
    start("[COM PORTS]\r\nCOM5=" + printer.path().toLocal8Bit() + "\r\n");
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    refresh();
    ASSERT_NE(board().controller().panelOrder(1), nullptr);
    const QString secondBefore = buffSw(u"000002"_s);

    {
        // The completion fails after its tickets were read: nothing reaches the printer.
        const RefusingTrigger refused(pos, u"os_order_h"_s, u"before update"_s);
        board().OrderCompleteClick(1);
        settleGateway();
        ASSERT_EQ(messages.boxes.size(), 1);
        EXPECT_TRUE(printer.take().isEmpty());
        messages.boxes.clear();
    }

    // What the board says of the printer, at each change of its state.
    auto* printerState = control<QLabel>("PrinterLabel");
    QStringList said;
    QObject::connect(&board().controller(), &board::BoardController::printerStateChanged, &board(),
                     [&] { said.append(printerState->text()); });
    board().OrderCompleteClick(1);
    board().OrderCompleteClick(1); // a double tap
    settleGateway();
    const QByteArray cut = QByteArray::fromHex("0d0a0d0a0d0a0d0a1b69");
    const QByteArray printed = printer.take(2 * (441 + cut.size()));
    ASSERT_EQ(printed.size(), 2 * (441 + cut.size()));
    const QByteArray first = printed.left(441);
    EXPECT_TRUE(first.contains(QByteArray::fromHex("b1e8c4a1c2eeb0b3"))); // 김치찌개
    EXPECT_EQ(printed, first + cut + printed.mid(441 + cut.size(), 441) + cut);
    EXPECT_TRUE(printer.take().isEmpty()) << "the double tap printed twice";
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(buffSw(u"000001"_s), u"2"_s);
    EXPECT_EQ(buffSw(u"000002"_s), secondBefore);
    ASSERT_TRUE(runUntil([&] {
        return board().controller().printerState().kind == devices::PrinterState::Kind::Idle;
    }));
    EXPECT_EQ(said, (QStringList{u"주문서 출력 중 (2장)"_s, QString()}));
}

} // namespace
