/*
 * Drives the table setup dialog, the renaming dialog and the board that opens them, against an
 * emptied test database. After each step it compares the ti_table_kiosk rows. A direct connection
 * arranges and reads rows, while the dialogs talk through a PosGateway over the worker. settle()
 * waits until that gateway has nothing outstanding. The seams' modal hook forwards to the
 * fixture's modal member, so a test chooses how each nested dialog is answered before opening it.
 * Boxes are recorded, not shown, and questions are answered from messages.answers.
 */
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Worker.h"
#include "platform/FlatButton.h"
#include "platform/U_IniInfo.h"
#include "pos/PosGateway.h"
#include "tables/PanelVesk.h"
#include "tables/TableTexts.h"
#include "tables/U_TableInfo.h"
#include "tables/U_TableSetup.h"
#include "tables/U_TableTimeSet.h"
#include "tables/U_TblChange.h"

#include "RecordingMessageSink.h"
#include "RefusingTrigger.h"
#include "Shots.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The table setup and the renaming dialog against the test server, and how the board opens
// them and rebuilds its tiles afterwards.
namespace {

using namespace Qt::Literals::StringLiterals;

class TableSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdb::connectEmpty(pos);
        // connect reports failure through its result, so a false result means the worker is
        // connected.
        ASSERT_FALSE(worker.connect(testdb::settings()));
    }

    // Tables "0001".. with these names, as the kiosk last read them (Send_Yn 'Y').
    void addTables(const QStringList& names) {
        // tbl_no is left to the database, so names are numbered 0001, 0002 and on in the order
        // given. The rows read back show page_no as 1.
        for (const QString& name : names)
            db::executeWrite(pos,
                             u"insert into ti_table_kiosk (tbl_nm, send_yn) values (%1, 'Y')"_s.arg(
                                 db::sql::quoted(name)));
    }
    // "tbl_no|tbl_nm|page_no|send_yn" per row, in number order.
    QStringList tableRows() {
        const db::ResultSet rows = db::firstRead(
            pos, u"select tbl_no, tbl_nm, page_no, send_yn from ti_table_kiosk order by tbl_no"_s);
        QStringList all;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            all.append(rows.field(r, u"tbl_no").toString() + u'|' +
                       rows.field(r, u"tbl_nm").toString() + u'|' +
                       rows.field(r, u"page_no").toString() + u'|' +
                       rows.field(r, u"send_yn").toString());
        return all;
    }
    TableDialogSeams seams() {
        // The hook calls modal through this at call time, so a test can reassign modal between
        // actions. The last value is the business date that open tags are matched against.
        return {&gateway, &messages, &ini, [this](QDialog& dialog) { modal(dialog); },
                u"20260301"_s};
    }
    // Every answer the dialogs wait for has come.
    void settle() {
        // Fails the test if requests are still pending after ten seconds. The dialogs disable
        // themselves while they wait, so checks on their state come after this.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !gateway.busy(); }, 10000));
    }
    // The count panel closed and the four keys usable again.
    static void expectPanelClosed(const TfmTableSetup& setup) {
        EXPECT_FALSE(setup.pblTableSet->isVisible());
        for (const QWidget* key :
             {setup.btnTableSet, setup.btnTableName, setup.btnTableTime, setup.btnClose})
            EXPECT_TRUE(key->isEnabled()) << key->objectName().toStdString();
    }
    static void typeCount(TfmTableSetup& setup, const QString& text) {
        // Writing into the box's line edit instead of calling setValue lets the add step judge the
        // count exactly as typed.
        setup.edTableSet->findChild<QLineEdit*>()->setText(text);
    }

    db::Connection pos;
    db::Worker worker;
    // Members are built in declaration order: gateway takes worker, and ini takes folder's path,
    // so each must stay below what it uses.
    pos::PosGateway gateway{worker};
    QTemporaryDir folder;
    TIniInfo ini{folder.path()};
    RecordingMessageSink messages;
    // By default, dialogs opened through the seam are left unanswered. Tests assign an answer
    // before the action that opens one.
    std::function<void(QDialog&)> modal = [](QDialog&) {};
};

TEST_F(TableSetupTest, CountOutsideOneTo156IsRefusedAnd156TablesAreNumbered) {
    addTables({u"창가"_s, u"B"_s, u"C"_s});
    const QStringList before = tableRows();
    // The second argument is the board's current count, which the count box starts from.
    TfmTableSetup setup(seams(), 3);
    setup.show();

    struct Case {
        QString count;
        QString box;
    };
    const Case refused[] = {{u"0"_s, tables::texts::checkTableCount.toString()},
                            {u"157"_s, tables::texts::checkTableCount.toString()}};
    // Each refusal closes the panel and enables the keys again, so the next pass can reopen it.
    // The rows must stay as they were.
    for (const Case& c : refused) {
        messages.boxes.clear();
        setup.btnTableSetClick();
        EXPECT_TRUE(setup.pblTableSet->isVisible());
        EXPECT_FALSE(setup.btnTableSet->isEnabled());
        EXPECT_FALSE(setup.btnClose->isEnabled());
        EXPECT_EQ(setup.edTableSet->value(), 3); // the board's count
        typeCount(setup, c.count);
        setup.btnTblSetAddClick();
        settle();
        EXPECT_EQ(messages.texts(), QStringList{c.box}) << c.count.toStdString();
        expectPanelClosed(setup);
        EXPECT_EQ(tableRows(), before);
    }

    messages.boxes.clear();
    setup.btnTableSetClick();
    // 156 is the largest count accepted, and it replaces the three existing rows entirely.
    setup.edTableSet->setValue(156);
    setup.btnTblSetAddClick();
    EXPECT_FALSE(setup.isEnabled()); // until the POS answers
    settle();
    EXPECT_EQ(messages.texts(), QStringList{tables::texts::tablesSaved.toString()});
    expectPanelClosed(setup);
    const QStringList rows = tableRows();
    ASSERT_EQ(rows.size(), 156);
    // Each new table is numbered four digits wide and named three digits wide, on page 1 and
    // marked N. For n = 7 this gives 0007|007|1|N.
    for (int n = 1; n <= 156; ++n)
        EXPECT_EQ(rows[n - 1],
                  u"%1|%2|1|N"_s.arg(n, 4, 10, QLatin1Char('0')).arg(n, 3, 10, QLatin1Char('0')));
}

TEST_F(TableSetupTest, AFailedSetupKeepsTheOldListAndClosesThePanel) {
    addTables({u"A"_s, u"B"_s});
    const QStringList before = tableRows();
    TfmTableSetup setup(seams(), 2);
    setup.show();
    {
        // The delete has run when the first insert fails.
        RefusingTrigger refuse(pos, u"ti_table_kiosk"_s, u"before insert"_s);
        setup.btnTableSetClick();
        setup.edTableSet->setValue(10);
        setup.btnTblSetAddClick();
        settle();
    }
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(messages.boxes[0].text.startsWith(tables::texts::tableSettingAddFailed));
    EXPECT_TRUE(messages.boxes[0].text.contains(u"refused"_s));
    expectPanelClosed(setup);
    // The old rows come back intact, which shows the earlier delete was undone together with the
    // refused insert.
    EXPECT_EQ(tableRows(), before);
}

TEST_F(TableSetupTest, RenamingKeepsTypedNamesAndFollowsTheRowsOwnTableAfterADelete) {
    addTables({u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s});
    {
        TfmTblChange change(seams());
        settle();
        // Row 1 holds T2. Making its new-name cell current selects it for the delete.
        change.DBAdvGrid1->setCurrentCell(1, TfmTblChange::ColNewName);
        change.btnDeleteClick(); // no open tags: no question
        settle();
        EXPECT_EQ(messages.texts(), QStringList{tables::texts::tableDeleted.toString()});
        EXPECT_EQ(change.DBAdvGrid1->rowCount(), 3);
    }
    // Only 0002 is gone. The remaining tables keep their numbers and their 'Y'.
    EXPECT_EQ(tableRows(), (QStringList{u"0001|T1|1|Y"_s, u"0003|T3|1|Y"_s, u"0004|T4|1|Y"_s}));

    // Typed row after row: confirming a name moves on to the next row.
    messages.boxes.clear();
    TfmTblChange change(seams());
    settle();
    change.show();
    change.activateWindow(); // no window manager does it on an X display
    ASSERT_TRUE(QTest::qWaitForWindowActive(&change));
    QTableWidget* grid = change.DBAdvGrid1;
    ASSERT_EQ(grid->item(1, TfmTblChange::ColTblNm)->text(), u"T3"_s);
    grid->setFocus();
    ASSERT_EQ(grid->currentRow(), 0); // the first row is current once the list is read
    // Opening the editor on the current cell makes the keys below reach a QLineEdit, as they would
    // in use.
    grid->edit(grid->currentIndex());
    // Latin keys, then Hangul as an input method commits it.
    const std::pair<QString, QString> typed[] = {
        {u"   "_s, {}}, {u"  "_s, u"창가 1"_s}, {u"O'Neil"_s, {}}};
    // The first row gets only three spaces. The second gets two spaces and then the committed
    // Hangul, giving "  창가 1". The third gets a name with an apostrophe.
    for (const auto& [keys, composed] : typed) {
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
        QTest::keyClicks(editor, keys);
        QInputMethodEvent commit;
        commit.setCommitString(composed);
        QApplication::sendEvent(editor, &commit);
        // Return ends each edit and moves on a row, so every pass finds the new editor through the
        // focus.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate ends the edit from the event loop
    }
    EXPECT_EQ(grid->item(2, TfmTblChange::ColNewName)->text(), u"O'Neil"_s);
    shoot(change, u"table-names.png"_s);
    change.btnSaveClick();
    settle();
    EXPECT_EQ(messages.texts(), QStringList{tables::texts::tablesRenamed.toString()});
    EXPECT_EQ(change.result(), QDialog::Accepted);
    // The spaces-only entry leaves T1 as it was, still 'Y'. Renamed rows keep their leading spaces
    // and the apostrophe, and drop to 'N'.
    EXPECT_EQ(tableRows(),
              (QStringList{u"0001|T1|1|Y"_s, u"0003|  창가 1|1|N"_s, u"0004|O'Neil|1|N"_s}));
}

// A table whose guests hold open tags is deleted only when the cook confirms it, by its name and
// the number of those tags; tags of another day or already closed do not count.
TEST_F(TableSetupTest, DeletingATableInUseAsksFirst) {
    const struct {
        const char* name;
        bool answer;
        QStringList tables;
    } cases[] = {
        {"Cancel", false, {u"0001|T1|1|Y"_s, u"0002|창가|1|Y"_s}},
        {"OK", true, {u"0001|T1|1|Y"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied on each pass, so numbering restarts and the second table is
        // again 0002, the one the tags name.
        testdb::emptyAllTables(pos);
        messages.boxes.clear();
        addTables({u"T1"_s, u"창가"_s});
        const auto tag = [this](const char* waitNo, const char* date, const char* vacancy) {
            db::executeWrite(pos, u"insert into os_table_tag (sal_ymd, wait_no, sal_seq, tbl_no, "
                                  "reg_dt, vacancy) values ('%1', '%2', '000001', '0002', "
                                  "'2026-03-01 12:00:00', '%3')"_s.arg(QLatin1StringView(date),
                                                                       QLatin1StringView(waitNo),
                                                                       QLatin1StringView(vacancy)));
        };
        // Of the four tags on 0002, only 1 and 2 are open on the seams' business date. Tag 3 is
        // closed (vacancy Y) and tag 4 is from another day, so the question gives 2.
        tag("1", "20260301", "N");
        tag("2", "20260301", "N");
        tag("3", "20260301", "Y");
        tag("4", "20260228", "N");
        TfmTblChange change(seams());
        settle();
        change.DBAdvGrid1->setCurrentCell(1, TfmTblChange::ColNewName);
        messages.answers = {c.answer};
        change.btnDeleteClick();
        // The dialog stays disabled from the tag count until the POS has answered the delete.
        EXPECT_FALSE(change.isEnabled());
        settle();
        EXPECT_TRUE(change.isEnabled());
        ASSERT_GE(messages.boxes.size(), 1);
        EXPECT_TRUE(messages.boxes[0].question);
        EXPECT_EQ(messages.boxes[0].text, tables::texts::askDeleteOccupied(u"창가"_s, 2));
        EXPECT_EQ(tableRows(), c.tables);
        // The grid's row count follows the table, whether the answer was Cancel or OK.
        EXPECT_EQ(change.DBAdvGrid1->rowCount(), c.tables.size());
    }
}

TEST_F(TableSetupTest, AFailedRenameRollsBackAndClosingStoresNothing) {
    addTables({u"T1"_s, u"T2"_s});
    const QStringList before = tableRows();
    TfmTblChange change(seams());
    settle();
    change.DBAdvGrid1->item(0, TfmTblChange::ColNewName)->setText(u"바"_s);
    change.DBAdvGrid1->item(1, TfmTblChange::ColNewName)->setText(QString(41, u'x')); // too long
    change.btnSaveClick();
    settle();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(messages.boxes[0].text.startsWith(tables::texts::tableNameListFailed));
    EXPECT_NE(change.result(), QDialog::Accepted);
    // Row 0's valid name is not stored either, so the save of all names is undone together.
    EXPECT_EQ(tableRows(), before);

    // After the failure the dialog is still open and editable. A valid name typed now is dropped
    // when the dialog is closed.
    change.DBAdvGrid1->item(1, TfmTblChange::ColNewName)->setText(u"창"_s);
    change.btnCloseClick();
    EXPECT_EQ(change.result(), QDialog::Rejected);
    EXPECT_EQ(tableRows(), before);
}

TEST_F(TableSetupTest, TheBoardOpensTheDialogsAndRebuildsItsTiles) {
    addTables({u"A"_s, u"B"_s, u"C"_s});
    TfmTableInfo board(TableBoardSeams{.gateway = &gateway,
                                       .stationName = u"KITCHEN-1"_s,
                                       .businessDate = u"20260301"_s,
                                       .messages = &messages,
                                       .mainConfig = &ini,
                                       .runModal = [this](QDialog& d) { modal(d); }});
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    // The board reads its tiles through the gateway once it is shown, so settle() comes before
    // counting them.
    settle();
    ASSERT_EQ(board.tiles().size(), 3);

    // The setup starts at the board's count; five tables and a band changed inside it.
    int initial = 0;
    modal = [&](QDialog& dialog) {
        auto& setup = dynamic_cast<TfmTableSetup&>(dialog);
        setup.show();
        setup.btnTableSetClick();
        initial = setup.edTableSet->value();
        shoot(setup, u"table-setup-count.png"_s);
        setup.edTableSet->setValue(5);
        setup.btnTblSetAddClick();
        settle();
        shoot(setup, u"table-setup.png"_s);
        modal = [](QDialog& times) {
            auto& set = dynamic_cast<TfmTableTimeSet&>(times);
            set.edTime[0]->setValue(25);
            set.btnTimeOkClick();
        };
        setup.btnTableTimeClick();
        setup.btnCloseClick();
    };
    // The settings button opens the setup dialog through the modal hook set above.
    board.findChild<QPushButton*>(u"btnTblSetting"_s)->click();
    settle();
    // The count box started from the board's three tiles. Closing the setup rebuilds the board as
    // five tiles captioned 001 to 005.
    EXPECT_EQ(initial, 3);
    ASSERT_EQ(board.tiles().size(), 5);
    EXPECT_EQ(board.tile(5)->labelHead()->caption(), u"005"_s);
    // The minutes set in the time dialog reach the board's own band label.
    EXPECT_EQ(board.findChild<QLabel*>(u"edTime01"_s)->text(), u"25"_s);
    // Either the refresh timer is running again or a refresh is waiting, so the board keeps
    // updating after the dialogs.
    EXPECT_TRUE(board.timer1()->isActive() || board.refreshPending());

    // Closed without a save: the tiles stay; saved: built anew with the new name.
    const tables::TPanelVesk* first = board.tile(1);
    modal = [](QDialog& dialog) { dialog.reject(); };
    // The popup holds only the rename action. Rejecting that dialog must keep the same tile
    // objects.
    ASSERT_EQ(board.popupMenu()->actions().size(), 1);
    EXPECT_EQ(board.popupMenu()->actions()[0]->text(), u"테이블 명칭 변경"_s);
    board.popupMenu()->actions()[0]->trigger();
    settle();
    EXPECT_EQ(board.tile(1), first);
    modal = [this](QDialog& dialog) {
        auto& change = dynamic_cast<TfmTblChange&>(dialog);
        settle();
        change.DBAdvGrid1->item(0, TfmTblChange::ColNewName)->setText(u"창가"_s);
        change.btnSaveClick();
        settle();
    };
    // The handler opens the same rename dialog the menu did. This time it saves, and the board
    // rebuilds with tile 1 captioned 창가.
    board.TableNameClick();
    settle();
    EXPECT_EQ(board.tile(1)->labelHead()->caption(), u"창가"_s);
    EXPECT_TRUE(board.timer1()->isActive() || board.refreshPending());
    // One box per save, in order: count, bands, names. The rejected rename adds none.
    EXPECT_EQ(messages.texts(), (QStringList{tables::texts::tablesSaved.toString(),
                                             tables::texts::bandsApplied.toString(),
                                             tables::texts::tablesRenamed.toString()}));
}

} // namespace
