#include "app/U_OrderMain.h"
#include "board/BoardTexts.h"
#include "board/RecallDialog.h"
#include "board/U_FrameGrid.h"
#include "BoardFixture.h"
#include "orders/OrderTexts.h"
#include "platform/FlatButton.h"

#include "PosRows.h"
#include "QtPrinters.h"
#include "SchemaChange.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <optional>

// Recall against the real server: a completion taken back leaves the POS's rows exactly as they
// were before it, also the second completion of an order, after a restart, on a kitchen history
// without a line number and on lines without a key; a recall after another change is refused in
// the cook's words and changes nothing.
namespace {

using namespace Qt::Literals::StringLiterals;

const QString day = u"20261212"_s;
const QString sale1 = u"000001"_s;

// The kitchen history as a POS may have it: without seq_no, which the POS's completion does not
// write there.
void dropHistorySeqNo(std::optional<SchemaChange>& change, db::Connection& pos) {
    change.emplace(pos, QStringList{u"alter table os_order_kitchen_history drop seq_no"_s},
                   QStringList{u"alter table os_order_kitchen_history add seq_no char(3)"_s,
                               u"alter table os_order_kitchen_history alter seq_no position 5"_s});
}

class RecallTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        keysOn = true;
        addSale();
        // The recall list: the newest completion is chosen.
        answerDialog = [this](QDialog& dialog) {
            ++listsShown;
            if (auto* recall = qobject_cast<board::RecallDialog*>(&dialog)) {
                shownRows = recall->list()->count();
                recall->list()->setCurrentRow(0);
                recall->accept();
            }
        };
    }

    // A paid sale: two lines of batch 001, one a set menu with two components; another
    // station's history row of the batch, already sent on.
    void addSale() {
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
        posrows::addPaidSale(
            pos, {.salYmd = day, .salSeq = sale1, .updDt = u"2026-12-12 12:00:00"_s}, u"R1"_s);
        for (int line = 1; line <= 2; ++line)
            posrows::addLine(pos, {.salYmd = day,
                                   .salSeq = sale1,
                                   .seqNo = u"00%1"_s.arg(line),
                                   .prodCd = u"K%1"_s.arg(line),
                                   .name = u"메뉴%1"_s.arg(line),
                                   .ordGb = line == 1 ? u"S"_s : QString(),
                                   .orderNo = 7,
                                   .updDt = u"2026-12-12 12:00:00"_s});
        for (int click = 1; click <= 2; ++click)
            db::executeWrite(pos, u"insert into os_order_setitem (sal_ymd, sal_seq, tbl_sal_seq, "
                                  "seq_no, click_no, prod_cd, prod_i_cd) values ('%1', '%2', "
                                  "'001', '001', %3, 'K1', 'C%3')"_s.arg(day, sale1)
                                      .arg(click));
        posrows::addHistory(pos,
                            {.salYmd = day,
                             .salSeq = sale1,
                             .seqNo = u"002"_s,
                             .prodCd = u"K2"_s,
                             .name = u"메뉴2"_s,
                             .orderNo = 7,
                             .updDt = u"2026-12-12 12:00:00"_s},
                            u"BAR-PC"_s, u"2026-12-12 11:50:00"_s);
        db::executeWrite(pos, u"update os_order_kitchen_history set send_yn = 'Y'"_s);
        db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s);
    }

    // Every row of the sale's header, lines and kitchen history, field by field.
    QStringList posRows() {
        QStringList all;
        for (const char* table : {"os_order_h", "os_order", "os_order_setitem",
                                  "os_order_kitchen_history", "os_order_set_kitchen_history"}) {
            const db::ResultSet rows = db::firstRead(
                pos, u"select * from "_s + QLatin1StringView(table) + u" order by 1, 2, 3, 4, 5"_s);
            for (qsizetype r = 0; r < rows.rowCount(); ++r) {
                QStringList fields{QLatin1StringView(table)};
                for (int c = 0; c < rows.columns().size(); ++c)
                    fields.append(rows.value(r, c).toString());
                all.append(fields.join(u'|'));
            }
        }
        return all;
    }

    void complete() {
        board().orderPanel(1)->btnAllOK->click();
        settleGateway();
        refresh();
    }

    void recallKey() {
        press({Qt::Key_0});
        refresh();
    }

    QString header() {
        return db::firstRead(pos, u"select buff_sw from os_order_h"_s)
            .field(0, u"buff_sw")
            .toString();
    }

    int listsShown = 0;
    int shownRows = 0;
};

TEST_F(RecallTest, ARecallRestoresThePosAfterAFirstAndASecondCompletion) {
    for (const bool withoutSeqNo : {false, true}) {
        SCOPED_TRACE(withoutSeqNo ? "history without seq_no" : "history with seq_no");
        if (withoutSeqNo) {
            resetBoard();
            addSale();
            listsShown = 0;
            sound.plays.clear();
        }
        std::optional<SchemaChange> schema;
        if (withoutSeqNo)
            dropHistorySeqNo(schema, pos);
        // The new-order sound is on: the order coming back must not sound it.
        ASSERT_TRUE(QDir(folder.path()).mkpath(u"wav"_s));
        QFile soundFile(folder.filePath(u"wav/Sound.wav"_s));
        ASSERT_TRUE(soundFile.open(QIODevice::WriteOnly));
        soundFile.close();
        db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name) values "
                              "('103', '%1')"_s.arg(stationName));
        startBoard();
        refresh();
        const QStringList beforeFirst = posRows();
        complete();
        const QStringList afterFirst = posRows();
        ASSERT_NE(afterFirst, beforeFirst);
        ASSERT_TRUE(afterFirst.join(u'\n').contains(u"os_order_set_kitchen_history"_s))
            << "the components have history rows";
        recallKey();
        EXPECT_EQ(listsShown, 1);
        EXPECT_EQ(shownRows, 1);
        EXPECT_EQ(posRows(), beforeFirst);
        EXPECT_EQ(board().orderPanel(1)->EdBillNo->text(), u"R1"_s) << "the order is back";
        EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(sound.plays.isEmpty()) << "no new-order sound";

        // Completed again; then the POS adds a batch and the order waits again; the second
        // completion stamps the first one's rows and writes the new batch's.
        complete();
        posrows::addLine(pos, {.salYmd = day,
                               .salSeq = sale1,
                               .seqNo = u"003"_s,
                               .prodCd = u"K3"_s,
                               .name = u"메뉴3"_s,
                               .tblSalSeq = u"002"_s,
                               .orderNo = 7,
                               .updDt = u"2026-12-12 12:20:00"_s});
        db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s);
        db::executeWrite(pos, u"update os_order_h set buff_sw = '0'"_s);
        // The history's stamps are whole seconds: the second completion comes a second later.
        QTest::qWait(1100);
        refresh();
        const QStringList beforeSecond = posRows();
        complete();
        ASSERT_NE(posRows(), beforeSecond);
        recallKey();
        EXPECT_EQ(shownRows, 2) << "both completions, newest first";
        EXPECT_EQ(posRows(), beforeSecond);
        EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    }
}

// A POS without a key on its lines may hold two identical ones: the completion's lines are
// compared as a multiset and both are put back.
TEST_F(RecallTest, ARecallPutsBackIdenticalLinesOfASaleWithoutAKey) {
    const SchemaChange withoutKey(pos, {u"alter table os_order drop constraint pk_os_order"_s},
                                  {u"delete from os_order"_s,
                                   u"alter table os_order add constraint pk_os_order primary "
                                   u"key (sal_ymd, sal_seq, tbl_sal_seq, seq_no)"_s});
    posrows::addLine(pos, {.salYmd = day,
                           .salSeq = sale1,
                           .seqNo = u"002"_s,
                           .prodCd = u"K2"_s,
                           .name = u"메뉴2"_s,
                           .orderNo = 7,
                           .updDt = u"2026-12-12 12:00:00"_s});
    db::executeWrite(pos,
                     u"update os_order set pay_sw = '1', bill_no = '2' where seq_no = '002'"_s);
    startBoard();
    refresh();
    const QStringList before = posRows();
    complete();
    ASSERT_NE(posRows(), before);
    recallKey();
    EXPECT_EQ(posRows(), before);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
}

TEST_F(RecallTest, ARecallAfterAnotherChangeIsRefusedAndChangesNothing) {
    const struct {
        const char* change;
        QString sql;
        QStringView says;
    } cases[] = {
        {"the POS reopened the order", u"update os_order_h set buff_sw = '0'"_s,
         board::texts::recallChanged},
        {"a line was deleted since", u"update os_order set bill_no = '3' where seq_no = '002'"_s,
         board::texts::recallChanged},
        {"a history row was removed",
         u"delete from os_order_set_kitchen_history where click_no = 2"_s,
         board::texts::recallChanged},
        {"a line's history row was removed",
         u"delete from os_order_kitchen_history where prod_cd = 'K1'"_s,
         board::texts::recallChanged},
        {"a row was added to the completion's history",
         u"insert into os_order_kitchen_history (kpc_name, sal_ymd, sal_seq, tbl_sal_seq, "
         u"seq_no, pos_no, prod_cd, k_reg_dt, k_upd_dt, send_yn) select kpc_name, sal_ymd, "
         u"sal_seq, tbl_sal_seq, '009', pos_no, 'K9', k_reg_dt, k_upd_dt, send_yn from "
         u"os_order_kitchen_history where prod_cd = 'K1'"_s,
         board::texts::recallChanged},
        {"another completion stamped the rows",
         u"update os_order_kitchen_history set k_upd_dt = '2026-12-12 13:00:00'"_s,
         board::texts::recallChanged},
        {"the history was sent on", u"update os_order_kitchen_history set send_yn = 'Y'"_s,
         board::texts::recallSentOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        resetBoard();
        addSale();
        startBoard();
        refresh();
        complete();
        db::executeWrite(pos, c.sql);
        const QStringList changed = posRows();
        recallKey();
        ASSERT_EQ(messages.boxes.size(), 1);
        EXPECT_EQ(messages.boxes[0].text, c.says.toString());
        EXPECT_EQ(posRows(), changed);
    }
}

TEST_F(RecallTest, TheJournalKeepsARecallAcrossARestart) {
    startBoard();
    refresh();
    const QStringList before = posRows();
    complete();
    const QString journal = folder.filePath(u"Recall.jnl"_s);
    ASSERT_TRUE(QFile::exists(journal));

    restartBoard();
    refresh();
    recallKey();
    EXPECT_EQ(shownRows, 1);
    EXPECT_EQ(posRows(), before);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(journal)) << "nothing left to take back";

    // Nothing to recall: the cook is told so.
    recallKey();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, board::texts::recallNone.toString());
}

// The recall list worked from the bump bar: the dialog is shown and in front, and the keys go
// where a real key goes, to the widget with the keyboard (the list), not to the dialog itself.
TEST_F(RecallTest, TheRecallListAnswersTheBumpBar) {
    const struct {
        const char* what;
        QList<Qt::Key> keys;
        bool recalled;
    } cases[] = {
        {"done", {Qt::Key_5}, true},
        {"complete", {Qt::Key_6}, true},
        {"recall", {Qt::Key_0}, true},
        {"line down and up, then done", {Qt::Key_4, Qt::Key_3, Qt::Key_5}, true},
        {"the completed-view key closes the list", {Qt::Key_F9}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetBoard();
        addSale();
        startBoard();
        refresh();
        complete();
        ASSERT_EQ(header(), u"2"_s);
        bool listHadTheKeys = false;
        answerDialog = [&](QDialog& dialog) {
            dialog.show();
            dialog.activateWindow();
            ASSERT_TRUE(runUntil([&] { return QApplication::activeWindow() == &dialog; }));
            listHadTheKeys =
                QApplication::focusWidget() == qobject_cast<board::RecallDialog*>(&dialog)->list();
            for (Qt::Key key : c.keys)
                QTest::keyClick(QApplication::focusWidget(), key);
        };
        recallKey();
        EXPECT_TRUE(listHadTheKeys);
        EXPECT_EQ(header(), c.recalled ? u"0"_s : u"2"_s);
        EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
        // The board has the keys again.
        press({Qt::Key_F1});
        EXPECT_EQ(board().controller().selection().panel, 1);
    }
}

// A store that works by touch alone takes a completion back from the completed-orders view: its
// recall key lies where the scan switch is on the board, and the view is read again after it.
TEST_F(RecallTest, TheCompletedViewTakesACompletionBackByTouch) {
    keysOn = false;
    startBoard();
    refresh();
    complete();
    control<QPushButton>("btnFinish")->click();
    settle();
    auto* recall = control<QPushButton>("btnRecall");
    EXPECT_TRUE(recall->isVisibleTo(&board()));
    EXPECT_FALSE(control<QPushButton>("btnStop")->isVisibleTo(&board()));
    EXPECT_EQ(recall->geometry(), control<QPushButton>("btnStop")->geometry());
    ASSERT_EQ(board().orderPanel(1)->EdBillNo->text(), u"R1"_s) << "the completion is shown";

    recall->click();
    settleGateway();
    EXPECT_EQ(listsShown, 1);
    EXPECT_EQ(header(), u"0"_s);
    EXPECT_TRUE(board().state().completedView);
    EXPECT_NE(board().orderPanel(1)->EdBillNo->text(), u"R1"_s) << "the view was read again";
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();

    control<QPushButton>("btnFinish")->click();
    settle();
    EXPECT_FALSE(recall->isVisibleTo(&board()));
    EXPECT_TRUE(control<QPushButton>("btnStop")->isVisibleTo(&board()));
    EXPECT_EQ(board().orderPanel(1)->EdBillNo->text(), u"R1"_s) << "the order waits again";
}

// The POS deletes the sale's header after its completion: a recall says the order is gone,
// changes nothing and takes it off the list and the journal, also when it is chosen after a
// restart.
TEST_F(RecallTest, ARecallOfASaleWhoseHeaderIsGoneSaysSoAndDropsIt) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "at once");
        resetBoard();
        addSale();
        startBoard();
        refresh();
        complete();
        db::executeWrite(pos, u"delete from os_order_h"_s);
        const QStringList before = posRows();
        if (restart) {
            restartBoard();
            refresh();
        }
        recallKey();
        EXPECT_EQ(shownRows, 1);
        EXPECT_EQ(messages.texts(), QStringList{orders::texts::orderGone.toString()});
        EXPECT_EQ(posRows(), before);
        EXPECT_FALSE(QFile::exists(folder.filePath(u"Recall.jnl"_s)));
        messages.boxes.clear();
        recallKey();
        EXPECT_EQ(messages.texts(), QStringList{board::texts::recallNone.toString()});
    }
}

// A journal written by the previous version named each history row by its line number, without
// the terminal: such an entry is still taken back, its rows counted by batch, station and time.
TEST_F(RecallTest, AJournalEntryOfThePreviousFormIsStillTakenBack) {
    startBoard();
    refresh();
    const QStringList before = posRows();
    complete();
    QFile journal(folder.filePath(u"Recall.jnl"_s));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    QJsonObject entry = QJsonDocument::fromJson(journal.readAll()).object();
    journal.close();
    QJsonArray rows;
    int line = 0;
    for (const QJsonValue& value : entry.take(u"history_groups"_s).toArray()) {
        const QJsonArray group = value.toArray();
        for (int row = 0; row < group[7].toInt(); ++row)
            rows.append(QJsonArray{group[0], group[1],
                                   group[0].toBool() ? group[3] : QJsonValue(u"%1"_s.arg(++line)),
                                   group[4], group[5], group[6], group[8], group[9], group[10]});
    }
    ASSERT_EQ(rows.size(), 4) << "two lines and two components written";
    entry.insert(u"history"_s, rows);
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    journal.close();

    restartBoard();
    refresh();
    recallKey();
    EXPECT_EQ(shownRows, 1);
    EXPECT_EQ(posRows(), before);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
}

} // namespace
