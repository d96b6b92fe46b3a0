/*
 * Opens the options window (TfmOption) from a running board and works it through answerDialog,
 * which the fixture calls with the dialogs the board opens. withOptions waits until the window has
 * read its rows, runs the test's steps, closes the window, then lets the board's option reload
 * settle. save presses the save key and waits for the window to be enabled again. Rows are
 * inserted with a fixed old stamp, so rows() can tell untouched rows, marked "old", from rows the
 * window wrote, whose stamp, employee number and send flag it checks. The tests cover the layout,
 * the index-count line, saving only touched rows, a failed save, the printer settings window and
 * the board pausing while the window is open.
 */
#include "board/U_FrameGrid.h"
#include "BoardFixture.h"
#include "db/Sql.h"
#include "options/OptionTexts.h"
#include "options/U_Option.h"
#include "options/U_PrintSetting.h"
#include "platform/ClickableLabel.h"
#include "platform/FlatButton.h"
#include "posindex/StartupCheck.h"

#include "PosRows.h"
#include "QtPrinters.h"
#include "TcpRelay.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

// The options window opened from the board: its rows, saving, the printer's port window.
namespace {

using namespace Qt::Literals::StringLiterals;

// Inserts stamped option rows, opens the options window through answerDialog, and reads the
// station's rows back as text.
class OptionDialogTest : public BoardFixture {
protected:
    void addOption(const QString& station, int idx, int intValue = 0,
                   const QString& strValue = {}) {
        // Every inserted row carries the same fixed stamp, which rows() recognises by its year
        // prefix as a row the window has not rewritten.
        db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name, "
                              "op_value_int, op_value_str, op_upd_dt) values ('%1', %2, %3, %4, "
                              "'2000-01-01 00:00:00')"_s.arg(idx)
                                  .arg(db::sql::quoted(station))
                                  .arg(intValue)
                                  .arg(db::sql::quoted(strValue)));
    }

    // The station's rows as "idx int str", oldest stamp marked "old".
    QStringList rows(const QString& station) {
        // The rows come back in op_idx order, so the lists the tests compare against are in index
        // order too.
        const db::ResultSet result = db::firstRead(
            pos, u"select op_idx, op_value_int, op_value_str, op_upd_dt, op_upd_empno, send_yn "
                 "from ss_option_kitchen where op_kpc_name = %1 order by op_idx"_s.arg(
                     db::sql::quoted(station)));
        QStringList texts;
        for (qsizetype r = 0; r < result.rowCount(); ++r) {
            // A row whose stamp no longer starts like the inserted one was written by the window,
            // so only such rows get the stamp, employee and send checks.
            const bool old = result.field(r, u"op_upd_dt").toString().startsWith(u"2000");
            // An empty string value leaves a trailing space; for example, index 100 written with
            // defaults reads "100 0 ".
            texts.append(u"%1 %2 %3%4"_s.arg(
                result.field(r, u"op_idx").toString(), result.field(r, u"op_value_int").toString(),
                result.field(r, u"op_value_str").toString(), old ? u" old"_s : QString()));
            if (!old) {
                // Rows the window writes carry a 19-character stamp, employee "0000" and send flag
                // "N", which matches the insert statement pinned in OptionStatementsTest.
                EXPECT_EQ(result.field(r, u"op_upd_dt").toString().size(), 19);
                EXPECT_EQ(result.field(r, u"op_upd_empno").toString(), u"0000"_s);
                EXPECT_EQ(result.field(r, u"send_yn").toString(), u"N"_s);
            }
        }
        return texts;
    }

    // Opens the options window from the board; the test works it, then it closes.
    void withOptions(const std::function<void(TfmOption&)>& work) {
        // The lambda holds work by reference. This holds up because the fixture runs it while
        // btnOptionClick below has not yet returned.
        answerDialog = [&](QDialog& dialog) {
            auto* options = qobject_cast<TfmOption*>(&dialog);
            ASSERT_NE(options, nullptr);
            options->show();
            // The rows fill in when the POS answers.
            ASSERT_TRUE(runUntil([options] { return options->rowsRead(); }));
            work(*options);
            // The window is closed after every run of work, whether or not that work saved.
            options->btnClose->click();
        };
        board().btnOptionClick();
        // Cleared so that later dialogs are not answered by this lambda.
        answerDialog = {};
        // The board reads its options again when their answer comes.
        settleGateway();
    }

    // Presses the save key; the window is usable again when the POS answered.
    static void save(TfmOption& options) {
        // The window disables itself while a save is in flight. The first check shows the save is
        // not finished within the click; the second waits for the POS's answer.
        options.btnSave->click();
        EXPECT_FALSE(options.isEnabled());
        EXPECT_TRUE(runUntil([&] { return options.isEnabled(); }));
    }

    // Boxes are named after their option index, for example 104 gives "ChkOptionBox104". A missing
    // box gives null.
    static QCheckBox* box(TfmOption& options, int idx) {
        return options.findChild<QCheckBox*>(u"ChkOptionBox%1"_s.arg(idx));
    }
};

TEST_F(OptionDialogTest, RowsStandInTheirPlacesAndTheSettingsKeyFollowsRowFour) {
    // Only index 104 is stored, so only the fifth box, at position 4, starts ticked.
    addOption(stationName, options::PrintOnFinish, 3, u"19200"_s);
    startBoard();
    withOptions([](TfmOption& options) {
        EXPECT_EQ(options.size(), QSize(1024, 768));
        EXPECT_EQ(options.btnSave->geometry(), QRect(677, 699, 144, 62));
        EXPECT_EQ(options.btnClose->geometry(), QRect(847, 698, 144, 62));
        // Rows stand 70 pixels apart from a top of 85.
        const int tops[] = {85, 155, 225, 295, 365};
        for (int i = 0; i < TfmOption::rowCount; ++i) {
            // Box indexes run from 100. The tag holds the zero-based position and the caption
            // comes from the matching option row.
            QCheckBox* row = box(options, 100 + i);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->geometry(), QRect(39, tops[i], 412, 40));
            EXPECT_EQ(row->property("tag").toInt(), i);
            EXPECT_EQ(row->text(), options.optionRows().at(std::size_t(i)).Caption);
            EXPECT_EQ(row->isChecked(), i == 4);
        }
        EXPECT_EQ(options.optionRows()[4].IntValue, 3);
        EXPECT_EQ(options.optionRows()[4].StrValue, u"19200"_s);
        // The settings key sits beside row 4. It hides when that row is unticked and shows again
        // when the row is ticked.
        EXPECT_EQ(options.TempBtn4->geometry(), QRect(431, 365, 63, 40));
        EXPECT_EQ(options.TempBtn4->text(), u"설정"_s);
        EXPECT_FALSE(options.TempBtn4->isHidden());
        box(options, 104)->click();
        EXPECT_TRUE(options.TempBtn4->isHidden());
        // Unticking marks the row as changed in memory; the database is written only on save.
        EXPECT_TRUE(options.optionRows()[4].Changed);
        box(options, 104)->click();
        EXPECT_FALSE(options.TempBtn4->isHidden());
    });
    // Closing saves nothing.
    EXPECT_EQ(rows(stationName), QStringList{u"104 3 19200 old"_s});
}

// The board's start-up check of the recommended POS indexes reaches the installer in the options
// window: the test database's schema lacks four of them. Never a box.
TEST_F(OptionDialogTest, ShowsHowManyRecommendedIndexesTheStartUpCheckFoundMissing) {
    // The start-up index check does not finish during startBoard, so the test waits for its result
    // before opening the window.
    startBoard();
    ASSERT_TRUE(runUntil([] { return posindex::missingAtStart().has_value(); }));
    EXPECT_EQ(*posindex::missingAtStart(), 4);
    withOptions([](TfmOption& options) {
        const auto* line = options.findChild<QLabel*>(u"LbIndexes"_s);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), u"권장 색인 없음: 4"_s);
        EXPECT_FALSE(line->isHidden());
    });
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(OptionDialogTest, SavingWritesTheTouchedRowsOnlyAndReloadsTheBoard) {
    // Every statement of the save must use the name cut to 30 characters, both to delete the old
    // rows and to insert the new ones.
    stationName = u"KITCHEN'S PASS - LEFT SIDE, NO. 2"_s;
    const QString stored = stationName.left(30);
    addOption(stored, options::UseWaitNo);
    addOption(stored, options::PrintOnFinish, 3, u"19200"_s);
    // A row of another station with a touched index must survive this station's delete.
    addOption(u"BAR-PC"_s, options::UseWaitNo, 0, u"bar"_s);
    startBoard();
    ASSERT_EQ(control<QLabel>("Label1") != nullptr, true);
    withOptions([&](TfmOption& options) {
        // Touches 101 and 100 only, so 104 keeps its old stamp.
        box(options, 101)->click(); // off
        box(options, 100)->click(); // on
        save(options);
    });
    EXPECT_EQ(messages.texts(), QStringList{u"옵션이 저장되었습니다."_s});
    // 101 is deleted, 100 is written new with defaults, and 104 is left as it was.
    EXPECT_EQ(rows(stored), (QStringList{u"100 0 "_s, u"104 3 19200 old"_s}));
    EXPECT_EQ(rows(u"BAR-PC"_s), QStringList{u"101 0 bar old"_s});
    // The board took the new options at once.
    EXPECT_TRUE(board().kitchenOptions().enabled(options::UseOrderSummary));
    EXPECT_FALSE(board().kitchenOptions().enabled(options::UseWaitNo));
    EXPECT_EQ(board().state().orderPanelCount, 5);
    EXPECT_EQ(board().orderPanel(1)->Label1->text(), u"주문번호"_s);

    // Nothing touched: no statement, yet the message and the reload.
    db::executeWrite(pos, u"update ss_option_kitchen set op_value_str = 'from elsewhere' "
                          "where op_idx = '104'"_s);
    messages.boxes.clear();
    withOptions([](TfmOption& options) { save(options); });
    EXPECT_EQ(messages.texts(), QStringList{u"옵션이 저장되었습니다."_s});
    // The outside value is still stored, and the board now reads it, so the reload happened even
    // though nothing was written.
    EXPECT_EQ(rows(stored), (QStringList{u"100 0 "_s, u"104 3 from elsewhere old"_s}));
    EXPECT_EQ(board().kitchenOptions()[options::PrintOnFinish].StrValue, u"from elsewhere"_s);
}

TEST_F(OptionDialogTest, AFailedSaveKeepsTheFormerRowsAndTheWindowUsable) {
    // As in the read-failure test, the board reaches the server through a relay so the link can be
    // cut.
    TcpRelay relay(u"127.0.0.1"_s, testdb::serverName().section(u'/', 1).toUShort());
    addOption(stationName, options::UseWaitNo);
    writeConfig(u"127.0.0.1/"_s + QString::number(relay.port()));
    installSkinLibrary();
    ASSERT_TRUE(board().FormCreate());
    withOptions([&](TfmOption& options) {
        // Two touched rows, so the save has a delete and possibly an insert to send.
        box(options, 101)->click();
        box(options, 103)->click();
        // The relay also refuses new connections, so a reconnect cannot carry the save through.
        relay.setRefusing(true);
        relay.cut();
        save(options);
        // The touched rows stay marked: a second press tries again and fails again, instead of
        // reporting a save that never happened.
        EXPECT_TRUE(options.optionRows()[1].Changed);
        // The second press must fail the same way as the first.
        save(options);
    });
    ASSERT_GE(messages.boxes.size(), 2);
    for (int i : {0, 1}) {
        EXPECT_EQ(messages.boxes[i].icon, platform::MessageIcon::Error);
        EXPECT_TRUE(messages.boxes[i].text.startsWith(options::texts::saveFailed));
    }
    EXPECT_FALSE(messages.texts().contains(options::texts::saved.toString()));
    // Nothing was written: only the original 101 row with its old stamp. The double space is the
    // empty string value.
    EXPECT_EQ(rows(stationName), QStringList{u"101 0  old"_s});
}

TEST_F(OptionDialogTest, ThePrinterWindowPresetsAndKeepsThePortTheRateAndTheHandshake) {
    // The stored integer 3 presets the port as COM3, and the string presets the rate.
    addOption(stationName, options::PrintOnFinish, 3, u"57600"_s);
    {
        QFile ini(folder.filePath(u"Option.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[KITCHEN_PRINT]\r\nDTR_DSR=1\r\n");
    }
    startBoard();
    withOptions([&](TfmOption& options) {
        answerDialog = [](QDialog& dialog) {
            auto* printer = qobject_cast<TfmPrintSetting*>(&dialog);
            ASSERT_NE(printer, nullptr);
            EXPECT_EQ(printer->size(), QSize(375, 338));
            // The presets come from row 4's values and from the INI's handshake line.
            EXPECT_EQ(printer->cbPort->currentText(), u"COM3"_s);
            EXPECT_EQ(printer->cbBrau->currentText(), u"57600"_s);
            EXPECT_TRUE(printer->cbDTR->isChecked());
            // Rate item 4 is "115200", as the PrinterRates table pins. Port item 5 comes back as
            // integer value 5.
            printer->cbPort->setCurrentIndex(5);
            printer->cbBrau->setCurrentIndex(4);
            printer->cbDTR->setChecked(false);
            printer->btnSave->click();
        };
        options.TempBtn4->click();
        // Saving the printer window writes the port and rate into row 4 in memory and marks it
        // changed. The database waits for the options window's save.
        EXPECT_EQ(options.optionRows()[4].IntValue, 5);
        EXPECT_EQ(options.optionRows()[4].StrValue, u"115200"_s);
        EXPECT_TRUE(options.optionRows()[4].Changed);
        // Reading and writing Option.ini must leave the board's main configuration on Config.Ini.
        EXPECT_EQ(board().mainConfig().fileName(), u"Config.Ini"_s);

        // Closed without saving: nothing changes.
        answerDialog = [](QDialog& dialog) {
            qobject_cast<TfmPrintSetting*>(&dialog)->btnClose->click();
        };
        options.TempBtn4->click();
        EXPECT_EQ(options.optionRows()[4].IntValue, 5);

        // A failing window is swallowed; the INI component is back on Config.Ini.
        answerDialog = [](QDialog&) { throw std::runtime_error("no window"); };
        options.TempBtn4->click();
        EXPECT_EQ(board().mainConfig().fileName(), u"Config.Ini"_s);
        answerDialog = [&](QDialog& dialog) {
            if (auto* opts = qobject_cast<TfmOption*>(&dialog))
                opts->btnClose->click();
        };
        // Writes the changed row 104. Afterwards Option.ini holds the cleared handshake, the row
        // carries a fresh stamp, and the reloaded board reads handshake "0".
        save(options);
    });
    QFile ini(folder.filePath(u"Option.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("DTR_DSR=0"));
    EXPECT_EQ(rows(stationName), QStringList{u"104 5 115200"_s});
    EXPECT_EQ(board().printerHandshake(), u"0"_s);
}

TEST_F(OptionDialogTest, TheBoardStopsWhileTheWindowIsOpenAndRefreshesAfter) {
    // The board is started before the sale exists, so the order can only appear through the
    // refresh after the window closes.
    startBoard();
    posrows::addTable(pos, u"0001"_s, u"A-1"_s);
    posrows::addPaidSale(pos, {.salYmd = u"20261212"_s, .salSeq = u"000001"_s}, u"R1"_s);
    posrows::addLine(pos, {.salYmd = u"20261212"_s,
                           .salSeq = u"000001"_s,
                           .seqNo = u"001"_s,
                           .prodCd = u"K001"_s,
                           .name = u"김치찌개"_s});
    // While the window is open, both scan timers are stopped and the status line and stop key show
    // the paused state.
    withOptions([this](TfmOption&) {
        EXPECT_FALSE(board().timerData()->isActive());
        EXPECT_FALSE(board().timerWait()->isActive());
        EXPECT_EQ(control<QLabel>("EdMsg")->text(), u"데이터 스캔 정지"_s);
        EXPECT_EQ(control<QPushButton>("btnStop")->text(), u"스캔"_s);
    });
    // After the window closes, the refresh brings the order that was added meanwhile onto panel 1,
    // and scanning runs again.
    settle();
    EXPECT_EQ(board().orderPanel(1)->EdBillNo->text(), u"R1"_s);
    EXPECT_TRUE(board().timerData()->isActive());
    EXPECT_EQ(control<QPushButton>("btnStop")->text(), u"정지"_s);

    // A window that fails still ends in a refresh and a running board.
    db::executeWrite(pos, u"update os_order_h set buff_sw = '2'"_s);
    answerDialog = [](QDialog&) { throw std::runtime_error("no window"); };
    board().btnOptionClick();
    settle();
    // The refresh ran even though the window threw: panel 1 is back to its waiting text.
    EXPECT_EQ(board().orderPanel(1)->EdBillNo->text(), u"대기중"_s);
    EXPECT_TRUE(board().timerData()->isActive());
}

} // namespace
