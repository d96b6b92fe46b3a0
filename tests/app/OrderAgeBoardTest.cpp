#include "board/BoardTexts.h"
#include "board/U_FrameGrid.h"
#include "BoardFixture.h"
#include "db/PosTime.h"
#include "db/Sql.h"
#include "platform/FlatButton.h"

#include "PosRows.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The orders' ages on the board against the real server: counted on the server's clock,
// advancing between refreshes with the time passed here, coloured in steps, announced only when
// a minute or a step changes, and the time taken in the completed view.
namespace {

using namespace Qt::Literals::StringLiterals;
using board::AgeBand;
using board::PanelAge;

const QString day = u"20261212"_s;

class OrderAgeBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
        // This PC's clock is years and hours away from the server's: only the time that passes
        // on it counts.
        localClock = [this] { return localNow; };
        serverAtStart =
            db::parsePosTime(db::firstRead(pos, u"select "_s + db::sql::serverTimestamp +
                                                    u" now_dt from rdb$database"_s)
                                 .field(0, u"now_dt")
                                 .toString())
                .value();
    }

    QString minutesAgo(int minutes) const {
        return serverAtStart.addSecs(-60 * minutes).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }

    // A paid sale whose kitchen lines were ordered the given minutes ago; a mark "2" is a line
    // already done. The sales follow each other on the board by their number.
    void addSale(int n, QList<std::pair<int, QString>> lines) {
        const QString salSeq = u"%1"_s.arg(n, 6, 10, QChar(u'0'));
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = salSeq, .updDt = minutesAgo(60 - n)},
                             u"R%1"_s.arg(n));
        int seq = 0;
        for (const auto& [minutes, mark] : lines) {
            ++seq;
            posrows::addLine(pos, {.salYmd = day,
                                   .salSeq = salSeq,
                                   .seqNo = u"%1"_s.arg(seq, 3, 10, QChar(u'0')),
                                   .prodCd = u"K%1"_s.arg(seq),
                                   .name = u"메뉴%1"_s.arg(seq),
                                   .billNo = mark,
                                   .orderNo = n,
                                   .updDt = minutesAgo(minutes)});
        }
        db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s);
    }

    // Four orders, oldest first: red, orange, yellow (its oldest line is done) and the design.
    void addFourOrders() {
        addSale(1, {{35, u""_s}, {5, u""_s}});
        addSale(2, {{22, u""_s}});
        addSale(3, {{40, u"2"_s}, {12, u""_s}});
        addSale(4, {{3, u""_s}});
    }

    board::TFrame1& panel(int n) { return *board().orderPanel(n); }
    std::optional<PanelAge> age(int n) { return board().controller().panelAge(n); }

    QDateTime serverAtStart;
    QDateTime localNow = QDateTime(QDate(2031, 1, 1), QTime(3, 0));
};

TEST_F(OrderAgeBoardTest, AgesCountOnTheServersClockInColourSteps) {
    addFourOrders();
    startBoard();
    refresh();
    EXPECT_EQ(age(1), (PanelAge{35, AgeBand::Red}));
    EXPECT_EQ(age(2), (PanelAge{22, AgeBand::Orange}));
    EXPECT_EQ(age(3), (PanelAge{12, AgeBand::Yellow})) << "a done line does not count";
    EXPECT_EQ(age(4), (PanelAge{3, AgeBand::Design}));
    EXPECT_EQ(age(5), std::nullopt);

    EXPECT_EQ(panel(1).AgeLabel->text(), u"35분"_s);
    EXPECT_TRUE(panel(1).AgeStrip->isVisibleTo(&panel(1)));
    EXPECT_TRUE(panel(1).AgeStrip->styleSheet().contains(u"#e01010"_s));
    EXPECT_TRUE(panel(3).AgeStrip->styleSheet().contains(u"#ffd200"_s));
    EXPECT_EQ(panel(4).AgeLabel->text(), u"3분"_s);
    EXPECT_FALSE(panel(4).AgeStrip->isVisibleTo(&panel(4))) << "the design's header";
    EXPECT_FALSE(panel(5).AgeLabel->isVisibleTo(&panel(5)));
}

// A refresh that changes no minute announces nothing; a minute passing here announces each
// order once, also while a touch holds the refresh; a step crossed changes the strip.
TEST_F(OrderAgeBoardTest, OnlyAMinuteOrAStepChangedIsShownAgain) {
    addFourOrders();
    startBoard();
    refresh();
    board::BoardController& controller = board().controller();
    QSignalSpy announced(&controller, &board::BoardController::panelAgeChanged);
    refresh();
    controller.updateAges();
    EXPECT_EQ(announced.count(), 0);

    QTableView* grid = panel(1).DBGrid1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    ASSERT_FALSE(board().timerData()->isActive()) << "the touch holds the refresh";
    EXPECT_TRUE(controller.ageTimer()->isActive());

    localNow = localNow.addSecs(7 * 60);
    controller.updateAges();
    ASSERT_EQ(announced.count(), 4);
    EXPECT_EQ(age(1), (PanelAge{42, AgeBand::Red}));
    EXPECT_EQ(age(2), (PanelAge{29, AgeBand::Orange}));
    EXPECT_EQ(age(4), (PanelAge{10, AgeBand::Yellow}));
    EXPECT_EQ(panel(4).AgeLabel->text(), u"10분"_s);
    EXPECT_TRUE(panel(4).AgeStrip->isVisibleTo(&panel(4)));

    announced.clear();
    localNow = localNow.addSecs(10);
    controller.updateAges();
    EXPECT_EQ(announced.count(), 0) << "the same minute";
}

TEST_F(OrderAgeBoardTest, TheCompletedViewShowsTheTimeTaken) {
    addSale(1, {{35, u""_s}, {5, u""_s}});
    startBoard();
    refresh();
    panel(1).btnAllOK->click();
    settle();
    control<QPushButton>("btnFinish")->click();
    settleGateway();
    ASSERT_EQ(panel(1).EdBillNo->text(), u"R1"_s);
    const std::optional<PanelAge> taken = age(1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->minutes, 35);
    EXPECT_EQ(taken->band, AgeBand::Design) << "no running colour for a finished order";
    EXPECT_EQ(panel(1).AgeLabel->text(), u"35분"_s);

    // It does not run.
    localNow = localNow.addSecs(600);
    board().controller().updateAges();
    EXPECT_EQ(age(1)->minutes, 35);
}

TEST_F(OrderAgeBoardTest, TheKeySwitchesAgesOffOrFallsBackToItsDefault) {
    const struct {
        const char* text;
        bool shown;
        int boxes;
    } cases[] = {{"0", false, 0}, {"", false, 0}, {"5;10;15", true, 1}};
    for (const auto& c : cases) {
        resetBoard();
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
        addFourOrders();
        writeConfig(testdb::serverName());
        {
            QFile file(folder.filePath(u"Config.Ini"_s));
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("[BOARD]\r\nORDER_AGE=" + QByteArray(c.text) + "\r\n");
        }
        installSkinLibrary();
        openStore(businessDay);
        ASSERT_TRUE(board().FormCreate());
        board().show();
        settleGateway();
        refresh();
        ASSERT_EQ(messages.boxes.size(), c.boxes) << c.text;
        ASSERT_EQ(panel(2).EdBillNo->text(), u"R2"_s);
        if (c.boxes > 0) {
            EXPECT_TRUE(messages.boxes[0].text.contains(u"ORDER_AGE=5;10;15"_s));
        }
        EXPECT_EQ(panel(1).AgeLabel->isVisibleTo(&panel(1)), c.shown) << c.text;
        if (c.shown) {
            EXPECT_EQ(age(2), (PanelAge{22, AgeBand::Orange})) << "the default steps";
        }
    }
}

} // namespace
