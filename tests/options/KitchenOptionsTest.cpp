/*
 * Drives a BoardFixture board through start-up and option reloads. Option rows go straight into
 * ss_option_kitchen, and an Option.ini is written into the fixture's folder before the board
 * starts. Look gathers the panel count, panel 1's two captions and whether panel 6 shows the
 * totals layout, so one comparison covers what the options change on screen. The tests check which
 * rows belong to the station, how panel 6 switches between totals and orders through loadOptions,
 * that a failed read reports an error and keeps the earlier options, and that a long station name
 * is matched by its first thirty characters.
 */
#include "board/U_FrameGrid.h"
#include "BoardFixture.h"
#include "db/Sql.h"
#include "options/OptionTexts.h"
#include "platform/ClickableLabel.h"
#include "platform/FlatButton.h"

#include "QtPrinters.h"
#include "TcpRelay.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

// Reading the station's options at start-up and what each one changes on the board.
namespace {

using namespace Qt::Literals::StringLiterals;

// Everything on the board that the options decide.
struct Look {
    // Taken from board().state(), not counted from the visible widgets.
    int orderPanelCount;
    QString numberCaption;
    QString billCaption;
    // True only when panel 6 shows every totals trait that look() checks at once.
    bool totalsPanel;
    bool operator==(const Look&) const = default;
};

// gtest finds this printer by argument-dependent lookup because it sits in the same namespace as
// Look. The totals flag is printed only when set, so a failing case shows the count, both captions
// and possibly " totals".
void PrintTo(const Look& look, std::ostream* out) {
    *out << look.orderPanelCount << ' ' << look.numberCaption.toStdString() << ' '
         << look.billCaption.toStdString() << (look.totalsPanel ? " totals" : "");
}

// Adds option rows and an Option.ini to the fixture, and reads the resulting board back as a Look.
class KitchenOptionsTest : public BoardFixture {
protected:
    // Each call adds one row. The value defaults of 0 and an empty string still count as enabled,
    // which the tests that pass only an index rely on.
    void addOption(const QString& station, int idx, int intValue = 0,
                   const QString& strValue = {}) {
        // op_idx goes in as quoted text, the integer value goes in bare, and the station and
        // string values go through db::sql::quoted.
        db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name, "
                              "op_value_int, op_value_str) values ('%1', %2, %3, %4)"_s.arg(idx)
                                  .arg(db::sql::quoted(station))
                                  .arg(intValue)
                                  .arg(db::sql::quoted(strValue)));
    }

    // Replaces any earlier Option.ini. The ASSERT returns only from this helper, so the calling
    // test carries on after a failed open.
    void writeOptionIni(const QByteArray& content) {
        QFile file(folder.filePath(u"Option.ini"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Dereferences the board's panel without a check, so n must name a panel that exists.
    board::TFrame1& panel(int n) { return *board().orderPanel(n); }

    // Panel 6 counts as the totals panel only when its caption, hidden bill field, hidden all-OK
    // key and a 284-pixel grid all agree. As an order panel its grid is 244 pixels high, as the
    // second test shows.
    Look look() {
        board::TFrame1& six = panel(6);
        const bool totals = six.Label1->text() == u"주문합계 내역"_s && six.EdBillNo->isHidden() &&
                            six.btnAllOK->isHidden() && six.DBGrid1->height() == 284;
        return {board().state().orderPanelCount, panel(1).Label1->text(), panel(1).Label2->text(),
                totals};
    }
};

// The layout rule itself is a table in BoardStateTest; here the board wires it up.
TEST_F(KitchenOptionsTest, TheBoardTakesItsOwnRowsAndLaysItselfOut) {
    // Runs the same start-up twice, with and without the print-on-finish row. The board is reset
    // each pass so nothing read in the first pass carries into the second.
    for (const bool printing : {true, false}) {
        SCOPED_TRACE(printing);
        resetBoard();
        // The handshake line is present in both passes, so only the option row decides whether it
        // gets read.
        writeOptionIni("[KITCHEN_PRINT]\r\nDTR_DSR=1\r\n");
        // Another station's rows are never read.
        for (int idx = options::firstOption; idx <= options::lastOption; ++idx)
            addOption(u"BAR-PC"_s, idx, 7, u"x"_s);
        // The values 2 and "38400" mean nothing to the board here; they are only checked as read
        // back.
        addOption(stationName, options::UseTableTag, 2, u"38400"_s);
        if (printing)
            addOption(stationName, options::PrintOnFinish, 3, u"57600"_s);
        startBoard();

        // Six order panels and no totals layout, because neither of this station's rows asks for
        // totals.
        EXPECT_EQ(look(), (Look{6, u"대기번호"_s, u"테이블"_s, false}));
        // Every index in the range is checked. Only the station's own rows are enabled, even
        // though BAR-PC has a row for each index.
        for (int idx = options::firstOption; idx <= options::lastOption; ++idx)
            EXPECT_EQ(board().kitchenOptions().enabled(idx),
                      idx == options::UseTableTag || (printing && idx == options::PrintOnFinish))
                << idx;
        EXPECT_EQ(board().kitchenOptions()[options::UseTableTag].IntValue, 2);
        EXPECT_EQ(board().kitchenOptions()[options::UseTableTag].StrValue, u"38400"_s);
        // The handshake is read only while printing on completion is on.
        EXPECT_EQ(board().printerHandshake(), printing ? u"1"_s : QString());
        // Reading Option.ini must leave the main configuration on Config.Ini.
        EXPECT_EQ(board().mainConfig().fileName(), u"Config.Ini"_s);
    }
}

// Starts with both the order summary and the wait-number option on, so panel 6 opens as the totals
// panel.
TEST_F(KitchenOptionsTest, TheTotalsPanelTurnsBackIntoAnOrderPanel) {
    addOption(stationName, options::UseOrderSummary);
    addOption(stationName, options::UseWaitNo);
    startBoard();
    board::TFrame1& six = panel(6);
    // The totals layout gives menu 250 and quantity 65 and hides the time column. The menu column
    // reads KIC_SEND_NM, and the state column has no field.
    EXPECT_EQ(six.DBGrid1->columnWidth(board::MenuColumn), 250);
    EXPECT_EQ(six.DBGrid1->columnWidth(board::QtyColumn), 65);
    EXPECT_TRUE(six.DBGrid1->isColumnHidden(board::TimeColumn));
    EXPECT_EQ(six.lines().columns().at(board::MenuColumn).field, u"KIC_SEND_NM"_s);
    EXPECT_TRUE(six.lines().columns().at(board::StateColumn).field.isEmpty());
    EXPECT_EQ(six.Label1->width(), 300);
    // In the totals layout, panel 6 no longer stands for any order.
    EXPECT_FALSE(six.orderKey());
    // Panel 5 is the last that takes orders and carries the option's caption.
    EXPECT_EQ(panel(5).Label1->text(), u"대기번호"_s);

    // Index 100 is the order summary's row. Deleting it turns the totals off while the wait-number
    // row stays.
    db::executeWrite(pos, u"delete from ss_option_kitchen where op_idx = '100'"_s);
    // The options are reloaded on the running board, with no restart.
    loadOptions();
    EXPECT_EQ(board().state().orderPanelCount, 6);
    EXPECT_EQ(six.Label1->text(), u"대기번호"_s);
    // Back as an order panel, panel 6 copies panel 1's caption width, field bindings and hidden
    // columns, and its grid returns to 244 pixels.
    EXPECT_EQ(six.Label1->width(), panel(1).Label1->width());
    EXPECT_EQ(six.DBGrid1->height(), 244);
    for (QWidget* shown : std::initializer_list<QWidget*>{six.btnOK, six.btnCancel, six.btnDelete,
                                                          six.btnAllOK, six.EdBillNo, six.Label2})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    for (int column = 0; column < board::GridColumnCount; ++column) {
        EXPECT_EQ(six.lines().columns().at(column).field,
                  panel(1).lines().columns().at(column).field);
        EXPECT_EQ(six.DBGrid1->isColumnHidden(column), panel(1).DBGrid1->isColumnHidden(column));
    }
    // The menu column narrows from the totals layout's 250 to the order layout's 120.
    EXPECT_EQ(six.DBGrid1->columnWidth(board::MenuColumn), 120);

    // Back on with the completed view shown: the totals layout; off again there: the grid
    // keeps the completed view's height.
    addOption(stationName, options::UseOrderSummary);
    // Switches the board to its completed view. settleGateway lets that view's reads finish before
    // the options are reloaded.
    board().btnFinishClick();
    settleGateway();
    loadOptions();
    EXPECT_EQ(six.DBGrid1->height(), 284);
    EXPECT_TRUE(six.btnOK->isHidden());
    db::executeWrite(pos, u"delete from ss_option_kitchen where op_idx = '100'"_s);
    loadOptions();
    // Turning the totals off in the completed view keeps the 284-pixel grid and the hidden OK key,
    // yet the bill field shows again.
    EXPECT_EQ(six.DBGrid1->height(), 284);
    EXPECT_TRUE(six.btnOK->isHidden());
    EXPECT_FALSE(six.EdBillNo->isHidden());
}

// The board reaches the test server through a TcpRelay, so the link can be cut after a good start.
TEST_F(KitchenOptionsTest, AFailedReadSaysSoAndKeepsTheOptions) {
    // The server's port is the part of serverName after the slash; for example "host/1234" gives
    // 1234.
    TcpRelay relay(u"127.0.0.1"_s, testdb::serverName().section(u'/', 1).toUShort());
    addOption(stationName, options::UseWaitNo);
    writeConfig(u"127.0.0.1/"_s + QString::number(relay.port()));
    installSkinLibrary();
    // The board is built step by step so that its config already points at the relay when
    // FormCreate connects.
    openStore(businessDay);
    ASSERT_TRUE(board().FormCreate());
    board().show();
    settleGateway();
    ASSERT_TRUE(board().kitchenOptions().enabled(options::UseWaitNo));

    // With the relay cut, the reload's read of the options fails.
    relay.cut();
    loadOptions();
    // Exactly one error box. Its text starts with the read-failure text and does not end in a
    // newline.
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(messages.boxes[0].text.startsWith(options::texts::readFailed));
    EXPECT_FALSE(messages.boxes[0].text.endsWith(u'\n'));
    // The options from the earlier good read stay in force, and so does the caption they set.
    EXPECT_TRUE(board().kitchenOptions().enabled(options::UseWaitNo));
    EXPECT_EQ(panel(1).Label1->text(), u"대기번호"_s);
}

TEST_F(KitchenOptionsTest, ALongStationNameIsReadByItsFirstThirtyCharacters) {
    // A 33-character name with an apostrophe. The row is stored under its first 30 characters and
    // must still be found.
    stationName = u"KITCHEN'S PASS - LEFT SIDE, NO. 2"_s;
    addOption(stationName.left(30), options::UseTableTag);
    startBoard();
    EXPECT_TRUE(board().kitchenOptions().enabled(options::UseTableTag));
}

} // namespace
