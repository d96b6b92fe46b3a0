#include "board/OrderRefresh.h"
#include "board/OrderStatements.h"
#include "board/StoreKind.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "orders/OrderStatements.h"
#include "posindex/RecommendedIndexes.h"
#include "posindex/StartupCheck.h"

#include "PosRows.h"
#include "PosSeeder.h"
#include "QtPrinters.h"
#include "ReferenceStatements.h"
#include "SchemaChange.h"
#include "tables/TableStatements.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <QMap>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

// The board's order lists, new-order count and order totals against their original text: both
// run on the same business day and must return the same rows in the same order, on the first
// and second page and over the whole list, in every mode, with and without table tags, for a
// station with excluded products, for one whose products are all excluded but the drinks, and
// for one without exclusions.
namespace {

using namespace Qt::Literals::StringLiterals;
using board::BoardMode;
using posrows::Line;
using posrows::Sale;
namespace statements = board::statements;

const QString day = u"20261212"_s;
// A quote in the name: the station's name is a quoted literal in every statement.
const QString kitchen = u"KIT'CHEN"_s;
// The completed list that sorts the day, which the board reads where the recommended indexes by
// completion time are missing: the list read from the latest completion is compared with it.
constexpr auto sortingTheDay = board::statements::CompletedList::SortingTheDay;

constexpr BoardMode modes[] = {BoardMode::Prepaid, BoardMode::Postpaid, BoardMode::CompletedView};

const char* modeName(BoardMode mode) {
    switch (mode) {
    case BoardMode::Prepaid:
        return "prepaid";
    case BoardMode::Postpaid:
        return "postpaid";
    case BoardMode::CompletedView:
        return "completed view";
    }
    return "?";
}

// The texts of a mode's list: the completed view has two.
QList<board::statements::CompletedList> completedLists(BoardMode mode) {
    using board::statements::CompletedList;
    if (mode == BoardMode::CompletedView)
        return {CompletedList::FromLatestCompletion, CompletedList::SortingTheDay};
    return {CompletedList::FromLatestCompletion};
}

// The column that orders each list.
QStringView sortColumn(BoardMode mode) {
    switch (mode) {
    case BoardMode::Prepaid:
        return u"upd_dt";
    case BoardMode::Postpaid:
        return u"upd_dt1";
    case BoardMode::CompletedView:
        return u"k_reg_dt";
    }
    return {};
}

// A list as it is compared: every row with every column (NULL told apart from an empty text),
// and each row's value of the column that orders the list.
struct List {
    QList<QStringList> rows;
    QStringList keys;

    // The rows with the rows of equal keys in one order. The original lists order by the time
    // alone, and the server's sort leaves rows of equal times in no particular order (the board
    // orders them by sal_seq): the same list, compared as such.
    [[nodiscard]] QList<QStringList> tiesSorted() const {
        QList<QStringList> sorted = rows;
        for (qsizetype begin = 0; begin < sorted.size();) {
            qsizetype end = begin + 1;
            while (end < sorted.size() && keys[end] == keys[begin])
                ++end;
            std::sort(sorted.begin() + begin, sorted.begin() + end);
            begin = end;
        }
        return sorted;
    }
};

List listOf(const db::ResultSet& result, BoardMode mode) {
    List list;
    const int keyColumn = result.columnIndex(sortColumn(mode)).value_or(-1);
    for (qsizetype row = 0; row < result.rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < result.columns().size(); ++column) {
            const db::Value& value = result.value(row, column);
            values.append(value.isNull() ? u"<null>"_s : u'\'' + value.toString() + u'\'');
        }
        list.keys.append(keyColumn < 0 ? QString() : values[keyColumn]);
        list.rows.append(values);
    }
    return list;
}

// A sale's lines as they are compared: the columns that order them make the key.
List linesOf(const db::ResultSet& result, const QStringList& keyColumns) {
    List list = listOf(result, BoardMode::CompletedView);
    list.keys.clear();
    for (qsizetype row = 0; row < result.rowCount(); ++row) {
        QStringList key;
        for (const QString& column : keyColumns)
            key.append(result.field(row, column).toString());
        list.keys.append(key.join(u'|'));
    }
    return list;
}

class StatementEquivalenceTest : public ::testing::Test {
protected:
    void SetUp() override { testdb::connectEmpty(pos); }

    List run(const QString& statement, BoardMode mode) {
        return listOf(db::firstRead(pos, statement), mode);
    }

    // Both texts of every list over the whole list and on pages 1 and 2 (of six and of five
    // panels); returns how many sales the whole lists held, so that a day can show it was not
    // empty. A page whose first or last time is shared with a row outside it may hold another
    // of the tied rows in each text: there only the times are compared.
    qsizetype expectSameLists(const QString& station) {
        qsizetype listed = 0;
        struct Window {
            int first;
            int last;
        };
        constexpr Window windows[] = {{1, 6}, {7, 12}, {6, 10}};
        for (BoardMode mode : modes) {
            for (bool useTableTag : {false, true}) {
                const auto trace = [&](int first, int last) {
                    return std::string(modeName(mode)) + (useTableTag ? ", table tags" : "") +
                           ", rows " + std::to_string(first) + " to " + std::to_string(last) +
                           ", station " + station.toStdString();
                };
                const List whole =
                    run(reference::orderList(mode, day, station, useTableTag, 1, 100000), mode);
                for (const auto completedList : completedLists(mode)) {
                    const List oursWhole =
                        run(statements::orderList(mode, day, station, useTableTag, 1, 100000,
                                                  completedList),
                            mode);
                    EXPECT_EQ(oursWhole.keys, whole.keys) << trace(1, 100000);
                    EXPECT_EQ(oursWhole.tiesSorted(), whole.tiesSorted()) << trace(1, 100000);
                }
                if (!useTableTag)
                    listed += whole.rows.size();
                for (const Window& w : windows) {
                    const List expected =
                        run(reference::orderList(mode, day, station, useTableTag, w.first, w.last),
                            mode);
                    const qsizetype before = w.first - 2;
                    const qsizetype after = w.last;
                    const bool tieAtEdge =
                        !expected.keys.isEmpty() &&
                        ((before >= 0 && whole.keys.value(before) == expected.keys.first()) ||
                         (after < whole.keys.size() &&
                          whole.keys.value(after) == expected.keys.last()));
                    for (const auto completedList : completedLists(mode)) {
                        const List ours = run(statements::orderList(mode, day, station, useTableTag,
                                                                    w.first, w.last, completedList),
                                              mode);
                        EXPECT_EQ(ours.keys, expected.keys) << trace(w.first, w.last);
                        if (!tieAtEdge) {
                            EXPECT_EQ(ours.tiesSorted(), expected.tiesSorted())
                                << trace(w.first, w.last);
                        }
                    }
                }
            }
        }
        EXPECT_EQ(run(statements::newOrderCount(day), BoardMode::Prepaid).rows,
                  run(reference::newOrderCount(day), BoardMode::Prepaid).rows);
        // The totals of both store kinds, ordered by quantity and earliest line; products that
        // tie on both may come in either order, so rows are compared once sorted as well.
        for (board::StoreKind store : {board::StoreKind::Prepaid, board::StoreKind::Postpaid}) {
            const db::ResultSet expected =
                db::firstRead(pos, reference::orderTotals(day, store, station));
            const db::ResultSet ours = db::firstRead(
                pos, orders::statements::orderTotals(day, store, station, totalsPlanIndex));
            const auto keys = [](const db::ResultSet& rows) {
                QStringList keys;
                for (qsizetype row = 0; row < rows.rowCount(); ++row)
                    keys.append(rows.field(row, u"qty").toString() + u' ' +
                                rows.field(row, u"upd_dt").toString());
                return keys;
            };
            EXPECT_EQ(keys(ours), keys(expected)) << "totals, station " << station.toStdString();
            List oursRows = listOf(ours, BoardMode::Prepaid);
            List expectedRows = listOf(expected, BoardMode::Prepaid);
            std::sort(oursRows.rows.begin(), oursRows.rows.end());
            std::sort(expectedRows.rows.begin(), expectedRows.rows.end());
            EXPECT_EQ(oursRows.rows, expectedRows.rows)
                << "totals, station " << station.toStdString();
            totalsListed += expected.rowCount();
        }
        return listed;
    }

    // The waiting boards read the lines of a page's sales in one statement: for every sale of
    // the whole list, page by page (and a sale of the page named twice), its rows there are the
    // rows of its own lines statement, and
    // the sales the refresh skips for want of lines are those that the check counts none for.
    // Returns the sales compared.
    qsizetype expectSameLines(const QString& station) {
        qsizetype compared = 0;
        for (BoardMode mode : {BoardMode::Prepaid, BoardMode::Postpaid}) {
            const QStringList keyColumns =
                mode == BoardMode::Prepaid ? QStringList{u"SEQ_NO"_s}
                                           : QStringList{u"bill_no"_s, u"upd_dt1"_s, u"order_no"_s};
            const db::ResultSet whole =
                db::firstRead(pos, statements::orderList(mode, day, station, false, 1, 100000));
            for (qsizetype first = 0; first < whole.rowCount(); first += 6) {
                QStringList salSeqs;
                for (qsizetype row = first; row < std::min(first + 6, whole.rowCount()); ++row)
                    salSeqs.append(whole.field(row, u"sal_seq").toString());
                // A sale paid with two receipts is listed twice: its lines come once.
                salSeqs.append(salSeqs.first());
                const QHash<QString, db::ResultSet> combined = board::linesBySale(
                    pos.query(statements::waitingLines(mode, station, day, salSeqs)));
                for (const QString& salSeq : salSeqs) {
                    const std::string trace = std::string(modeName(mode)) + ", sale '" +
                                              salSeq.toStdString() + "', station " +
                                              station.toStdString();
                    const db::ResultSet own =
                        pos.query(statements::orderLines(mode, station, day, salSeq));
                    const List expected = linesOf(own, keyColumns);
                    const List ours = linesOf(combined.value(salSeq), keyColumns);
                    EXPECT_EQ(ours.keys, expected.keys) << trace;
                    EXPECT_EQ(ours.tiesSorted(), expected.tiesSorted()) << trace;
                    const qint64 check =
                        pos.query(statements::orderCheck(mode, station, day, salSeq))
                            .field(0, u"cnt")
                            .toInteger()
                            .value_or(0);
                    EXPECT_EQ(check > 0, mode == BoardMode::Postpaid || combined.contains(salSeq))
                        << trace;
                    ++compared;
                }
            }
        }
        return compared;
    }

    // The completed list's pages, exactly as the list sorted over the whole day shows them
    // (ties by sal_seq too), for the windows given and the whole list; the whole list also
    // against the original text. Returns how many sales the whole list held.
    qsizetype expectSameCompletedPages(const QString& station, const QList<QPair<int, int>>& pages,
                                       const std::string& context) {
        constexpr BoardMode completed = BoardMode::CompletedView;
        const List whole =
            run(statements::orderList(completed, day, station, false, 1, 100000, sortingTheDay),
                completed);
        const List original =
            run(reference::orderList(completed, day, station, false, 1, 100000), completed);
        EXPECT_EQ(whole.keys, original.keys) << context;
        EXPECT_EQ(whole.tiesSorted(), original.tiesSorted()) << context;
        for (const auto& [first, last] : pages) {
            for (bool useTableTag : {false, true}) {
                const List expected =
                    run(statements::orderList(completed, day, station, useTableTag, first, last,
                                              sortingTheDay),
                        completed);
                const List ours =
                    run(statements::orderList(completed, day, station, useTableTag, first, last),
                        completed);
                EXPECT_EQ(ours.rows, expected.rows) << context << ", rows " << first << " to "
                                                    << last << (useTableTag ? ", table tags" : "");
            }
        }
        return whole.rows.size();
    }

    // Recommended indexes on the test database while it lives (the descending ones by completion
    // time, so that the completed list walks the history through them; the one of the lines by
    // mark, which the totals name in their plan); dropped again at the end (the kept statements
    // hold them: the connection goes first).
    class RecommendedIndexes {
    public:
        using Which = std::function<bool(const posindex::RecommendedIndex&)>;
        static bool descendingOnes(const posindex::RecommendedIndex& index) {
            return index.descending;
        }
        static bool linesByMark(const posindex::RecommendedIndex& index) {
            return index.table == u"OS_ORDER" && index.columns.contains(u"BILL_NO"_s);
        }

        // A new connection: the statements it kept prepared would keep their plans.
        RecommendedIndexes(db::Connection& connection, Which which)
            : m_pos(connection)
            , m_which(std::move(which)) {
            for (const posindex::RecommendedIndex& index : chosen())
                db::executeWrite(m_pos, posindex::createStatement(index));
            m_pos.disconnect();
            m_pos.connect(testdb::settings());
        }
        ~RecommendedIndexes() {
            m_pos.disconnect();
            try {
                m_pos.connect(testdb::settings());
                for (const posindex::RecommendedIndex& index : chosen())
                    db::executeWrite(m_pos, posindex::dropStatement(index.name));
            } catch (const db::DbError& error) {
                ADD_FAILURE() << "dropping the indexes: " << error.message().toStdString();
            }
        }
        RecommendedIndexes(const RecommendedIndexes&) = delete;
        RecommendedIndexes& operator=(const RecommendedIndexes&) = delete;

    private:
        [[nodiscard]] QList<posindex::RecommendedIndex> chosen() const {
            QList<posindex::RecommendedIndex> indexes;
            for (const posindex::RecommendedIndex& index : posindex::recommendedIndexes()) {
                if (m_which(index))
                    indexes.append(index);
            }
            EXPECT_FALSE(indexes.isEmpty());
            return indexes;
        }
        db::Connection& m_pos;
        Which m_which;
    };

    // The lists again, the totals naming in their plan the index of the lines by mark that the
    // start-up check finds: the same rows.
    void expectSameTotalsWithTheirPlan() {
        const RecommendedIndexes byMark(pos, RecommendedIndexes::linesByMark);
        totalsPlanIndex = posindex::findMissingAtStart(pos).untouchedLinesIndex;
        ASSERT_TRUE(totalsPlanIndex.has_value()) << "the check names the index it found";
        for (const QString& station :
             {kitchen, QString::fromLatin1(seed::otherStation), u"NO-EXCLUSIONS"_s})
            expectSameLists(station);
        totalsPlanIndex.reset();
    }

    db::Connection pos;
    // The index the totals name in their plan, while one is made (none: the server's plan).
    std::optional<QString> totalsPlanIndex;
    // Rows of the totals compared over every station: shows they were not all empty.
    qsizetype totalsListed = 0;
};

TEST_F(StatementEquivalenceTest, SeededDaysOfSeveralSizes) {
    struct Case {
        int lines;
        int waitingSales;
        unsigned randomSeed;
    };
    // Enough waiting sales for a second page of each store kind; the largest day is kept
    // modest so that the original completed-view list, which reads the day once per sale,
    // stays quick.
    const Case cases[] = {{10, 3, 7}, {300, 12, 11}, {1000, 30, 20240131}, {3000, 30, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        seed::Options options;
        options.businessDate = day;
        options.lines = c.lines;
        options.station = kitchen;
        options.waitingSales = c.waitingSales;
        options.randomSeed = c.randomSeed;
        seed::seedBusinessDay(pos, options);
        // The seeded station (drinks excluded), the bar (everything but drinks excluded) and a
        // station without exclusions.
        const qsizetype listed = expectSameLists(kitchen);
        EXPECT_GT(listed, 0);
        expectSameLists(QString::fromLatin1(seed::otherStation));
        expectSameLists(u"NO-EXCLUSIONS"_s);
        expectSameTotalsWithTheirPlan();
        EXPECT_GT(expectSameLines(kitchen), 0);
        expectSameLines(QString::fromLatin1(seed::otherStation));
        expectSameLines(u"NO-EXCLUSIONS"_s);
        // The completed list's pages exactly, read backwards through the recommended index and
        // without it; the last page of ten and a page past the list's end too.
        const QList<QPair<int, int>> pages{{1, 6}, {7, 12}, {6, 10}, {55, 60}, {2000, 2005}};
        for (bool indexed : {false, true}) {
            std::optional<RecommendedIndexes> latest;
            if (indexed)
                latest.emplace(pos, RecommendedIndexes::descendingOnes);
            for (const QString& station :
                 {kitchen, QString::fromLatin1(seed::otherStation), u"NO-EXCLUSIONS"_s}) {
                expectSameCompletedPages(station, pages,
                                         station.toStdString() + (indexed ? ", indexed" : ""));
            }
        }
    }
}

// The rows that the refresh tests build one by one, together on one day with a second page.
TEST_F(StatementEquivalenceTest, EdgeCaseRows) {
    const QString drink = u"D001"_s;
    posrows::addTable(pos, u"0001"_s, u"A-1"_s);
    posrows::addTable(pos, u"0002"_s, u"B-2"_s);
    posrows::excludeProduct(pos, kitchen, drink);
    const auto seq = [](int n) { return u"%1"_s.arg(n, 6, 10, QChar(u'0')); };
    const auto at = [](int minute) {
        return u"2026-12-12 12:%1:00"_s.arg(minute, 2, 10, QChar(u'0'));
    };
    const auto line = [&](int sale, int lineNo, const QString& prodCd) {
        return Line{.salYmd = day,
                    .salSeq = seq(sale),
                    .seqNo = u"%1"_s.arg(lineNo, 3, 10, QChar(u'0')),
                    .prodCd = prodCd,
                    .name = u"김치찌개"_s,
                    .orderNo = sale,
                    .updDt = at(sale)};
    };

    // Prepaid sales 1..20: fourteen shown, on two pages, and one of each kind left out.
    for (int n = 1; n <= 20; ++n) {
        Sale sale{.salYmd = day, .salSeq = seq(n), .updDt = at(n)};
        if (n == 15)
            sale.tblNo = u"0099"_s; // a table missing from the table master
        if (n == 16)
            sale.paySw = u"0"_s;
        posrows::addSale(pos, sale);
        // Two payments, one cut to the same receipt, one to another; a cancelled payment; a
        // cancelled sale master; a sale without payment.
        if (n != 20)
            posrows::addPayment(pos, day, seq(n), u"2026121201-%1-A"_s.arg(n),
                                n == 17 ? u"Y"_s : u"N"_s);
        if (n == 3)
            db::executeWrite(pos, u"insert into os_pay (sal_ymd, sal_seq, pay_seq, bill_no) "
                                  u"values ('20261212', '000003', 2, 'ANOTHER-RECEIPT-3')"_s);
        posrows::addMaster(pos, day, seq(n), n == 8 ? at(2) : at(n), n == 18 ? u"1"_s : QString());
        Line food = line(n, 1, u"K001"_s);
        if (n == 19)
            food.prodCd = drink; // drinks only
        if (n == 4)
            food.billNo = u"3"_s; // every station line deleted: the check skips it, the list not
        posrows::addLine(pos, food);
        if (n % 3 == 0) {
            Line back = line(n, 2, u"K002"_s);
            back.qty = -1;
            back.clrCd = u"04"_s;
            posrows::addLine(pos, back);
        }
    }
    // Postpaid sales 21..36: sent by a server, unpaid; lines done, completed, not yet sent.
    for (int n = 21; n <= 36; ++n) {
        posrows::addSale(pos, {.salYmd = day,
                               .salSeq = seq(n),
                               .tblNo = n % 2 ? u"0001"_s : u"0002"_s,
                               .paySw = u"0"_s,
                               .serverFlag = n == 33 ? 0 : 1,
                               .updDt = at(n)});
        Line first = line(n, 1, n == 34 ? drink : u"K001"_s);
        first.updDt = at(60 - n); // the earliest pending line orders the list
        if (n == 22)
            first.billNo = u"4"_s;
        posrows::addLine(pos, first);
        Line second = line(n, 2, u"K003"_s);
        second.orderNo = n % 4 ? n : 0;
        second.billNo = n == 22 ? u"4"_s : (n % 5 ? QString() : u"2"_s);
        if (n == 35)
            second.updDt = at(60 - 36); // the same time as sale 36
        posrows::addLine(pos, second);
        if (n % 4 == 1)
            posrows::addMessage(pos, day, seq(n), u"001"_s, u"덜 맵게"_s);
    }
    // Finished sales 41..56: completed with history (some at the same time), deleted on the
    // board (no history), and a finished sale on a missing table.
    for (int n = 41; n <= 56; ++n) {
        posrows::addPaidSale(pos,
                             {.salYmd = day,
                              .salSeq = seq(n),
                              .tblNo = n == 56 ? u"0099"_s : u"0001"_s,
                              .buffSw = u"2"_s,
                              .updDt = at(n)},
                             u"R%1"_s.arg(n));
        const Line food = line(n, 1, n == 55 ? drink : u"K001"_s);
        posrows::addLine(pos, food);
        if (n % 4 != 0)
            posrows::addHistory(pos, food, kitchen, at(n % 3 == 0 ? 59 : n));
    }
    // A sale whose key begins with a blank, and table tags: on prepaid sales (one of them with
    // two receipts, so two rows), two (one closed) on a postpaid and on a finished sale; the
    // list shows the greatest name.
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = u" 00001"_s, .updDt = at(30)}, u" R1"_s);
    posrows::addLine(pos, {.salYmd = day,
                           .salSeq = u" 00001"_s,
                           .seqNo = u" 01"_s,
                           .prodCd = u" K001"_s,
                           .name = u" 김치찌개"_s});
    db::executeWrite(pos, u"insert into os_table_tag (sal_ymd, wait_no, sal_seq, tbl_no, tbl_nm) "
                          "values ('20261212', '0017', '000001', '0003', '창가 3')"_s);
    for (const auto& [waitNo, salSeq, name, vacancy] :
         {std::tuple{u"0018"_s, seq(22), u"창가 1"_s, u"N"_s},
          std::tuple{u"0019"_s, seq(22), u"홀 2"_s, u"Y"_s},
          std::tuple{u"0020"_s, seq(42), u"홀 1"_s, u"Y"_s},
          std::tuple{u"0021"_s, seq(42), u"룸 1"_s, u"Y"_s},
          std::tuple{u"0022"_s, seq(3), u"창가 2"_s, u"N"_s}})
        db::executeWrite(pos, u"insert into os_table_tag (sal_ymd, wait_no, sal_seq, tbl_nm, "
                              u"vacancy) values ('20261212', '%1', '%2', '%3', '%4')"_s.arg(
                                  waitNo, salSeq, name, vacancy));

    EXPECT_GT(expectSameLists(kitchen), 20);
    expectSameLists(u"NO-EXCLUSIONS"_s);
    expectSameTotalsWithTheirPlan();
    EXPECT_GT(expectSameLines(kitchen), 20);
    expectSameLines(u"NO-EXCLUSIONS"_s);
    EXPECT_GT(totalsListed, 0);
}

// The completed list on a day of its own edge cases, every page window of six and of five
// compared exactly with the list sorted over the whole day: with and without the recommended
// index, and with a sale of another station completed last with so many history rows that the
// latest rows hold too few of this station's sales (first for the first rows read, then for
// the second).
TEST_F(StatementEquivalenceTest, CompletedListEdgeCases) {
    const QString drink = u"D001"_s;
    posrows::addTable(pos, u"0001"_s, u"A-1"_s);
    posrows::excludeProduct(pos, kitchen, drink);
    const auto seq = [](int n) { return u"%1"_s.arg(n, 6, 10, QChar(u'0')); };
    const auto at = [](int minute) {
        return u"2026-12-12 12:%1:00"_s.arg(minute, 2, 10, QChar(u'0'));
    };
    const auto finished = [&](const QString& salYmd, int n, const QString& tblNo,
                              const QString& buffSw, const QString& prodCd) {
        posrows::addPaidSale(
            pos,
            {.salYmd = salYmd, .salSeq = seq(n), .tblNo = tblNo, .buffSw = buffSw, .updDt = at(1)},
            u"R%1"_s.arg(n));
        const Line line{.salYmd = salYmd,
                        .salSeq = seq(n),
                        .seqNo = u"001"_s,
                        .prodCd = prodCd,
                        .name = u"김치찌개"_s,
                        .updDt = at(1)};
        posrows::addLine(pos, line);
        return line;
    };
    const auto sale = [&](int n) { return finished(day, n, u"0001"_s, u"2"_s, u"K001"_s); };
    const auto history = [&](const Line& line, const QString& kRegDt) {
        posrows::addHistory(pos, line, kitchen, kRegDt);
    };

    // Five sales completed at the same time, one of them with a history row of another day
    // (same sale number, later) that must not count; a sale completed twice (its latest
    // counts); a sale whose rows share one time; four more tied at a later time.
    for (int n = 1; n <= 5; ++n) {
        Line line = sale(n);
        history(line, at(10));
        line.salYmd = u"20261211"_s;
        if (n == 5)
            history(line, at(59));
    }
    const Line twice = sale(6);
    history(twice, at(5));
    history(twice, at(20));
    const Line oneTime = sale(7);
    for (int row = 0; row < 3; ++row)
        history(oneTime, at(15));
    for (int n = 8; n <= 11; ++n)
        history(sale(n), at(25));
    // Finished without history (no time, last); completed with an empty time (after every
    // time, before no time), two of them tied.
    sale(12);
    sale(13);
    history(sale(14), QString());
    history(sale(15), QString());
    // Not listed: another day's finished sale, a sale waiting again after its completion, a
    // sale of drinks only, a sale on a missing table.
    history(finished(u"20261211"_s, 16, u"0001"_s, u"2"_s, u"K001"_s), at(58));
    history(finished(day, 17, u"0001"_s, u"0"_s, u"K001"_s), at(57));
    const Line drinks = finished(day, 18, u"0001"_s, u"2"_s, drink);
    history(drinks, at(56));
    history(finished(day, 19, u"0099"_s, u"2"_s, u"K001"_s), at(55));

    const auto everyPage = [] {
        QList<QPair<int, int>> pages;
        for (int size : {6, 5}) {
            for (int first = 1; first <= 16; ++first)
                pages.append({first, first + size - 1});
        }
        return pages;
    }();
    const auto compare = [&](const std::string& context) {
        for (bool indexed : {false, true}) {
            std::optional<RecommendedIndexes> latest;
            if (indexed)
                latest.emplace(pos, RecommendedIndexes::descendingOnes);
            EXPECT_EQ(expectSameCompletedPages(kitchen, everyPage,
                                               context + (indexed ? ", indexed" : "")),
                      15);
            expectSameCompletedPages(u"NO-EXCLUSIONS"_s, everyPage,
                                     context + ", no exclusions" + (indexed ? ", indexed" : ""));
        }
    };
    compare("edge cases");
    // The drinks completed last, in 128 and then in 1,024 rows (each statement doubles them).
    const QString doubled = u"insert into os_order_kitchen_history select * from "
                            u"os_order_kitchen_history where sal_ymd = '20261212' and sal_seq = "
                            u"'000018'"_s;
    for (int doubling = 0; doubling < 7; ++doubling)
        db::executeWrite(pos, doubled);
    compare("128 rows of another station's sale completed last");
    for (int doubling = 0; doubling < 3; ++doubling)
        db::executeWrite(pos, doubled);
    compare("1,024 rows of another station's sale completed last");
}

// Every read of a refresh (the waiting boards, the completed view, the totals, the table board)
// stays on the sale's key beside indexes of the POS's own by day alone (the lines by day and
// product, the headers by day and state, the history by day and completion time) and the
// recommended ones, all made on the empty tables and never given statistics: a ten times larger
// day costs each refresh less than three times the page fetches.
TEST_F(StatementEquivalenceTest, RefreshesStayFlatBesideIndexesWithoutStatistics) {
    QStringList create{
        u"create index plenvo_test_order_day_prod on os_order (sal_ymd, prod_cd)"_s,
        u"create index plenvo_test_order_h_day_state on os_order_h (sal_ymd, buff_sw, pay_sw)"_s,
        u"create index plenvo_test_history_day_done on os_order_kitchen_history "
        u"(sal_ymd, k_reg_dt)"_s};
    QStringList drop{u"drop index plenvo_test_order_day_prod"_s,
                     u"drop index plenvo_test_order_h_day_state"_s,
                     u"drop index plenvo_test_history_day_done"_s};
    for (const posindex::RecommendedIndex& index : posindex::recommendedIndexes()) {
        create.append(posindex::createStatement(index));
        drop.append(posindex::dropStatement(index.name));
    }
    const SchemaChange indexes(pos, create, drop);
    db::Connection monitor;
    monitor.connect(testdb::settings());
    const auto fetches = [&] {
        const QString attachment = pos.query(u"select current_connection id from rdb$database"_s)
                                       .field(0, u"id")
                                       .toString();
        return db::monitoringRead(monitor, u"select s.mon$page_fetches fetches from "
                                           u"mon$attachments a join mon$io_stats s on "
                                           u"s.mon$stat_id = a.mon$stat_id where "
                                           u"a.mon$attachment_id = "_s +
                                               attachment)
            .field(0, u"fetches")
            .toInteger()
            .value_or(0);
    };
    // Each refresh's page fetches, the second run of it (its plan and pages read once).
    const auto refreshes = [&] {
        QMap<QString, qint64> cost;
        const auto measure = [&](const QString& name, const std::function<void()>& refresh) {
            refresh();
            const qint64 before = fetches();
            refresh();
            cost[name] = fetches() - before;
        };
        for (const BoardMode mode : modes) {
            board::RefreshRequest request;
            request.mode = mode;
            request.businessDate = day;
            request.station = kitchen;
            request.countNewOrders = mode == BoardMode::Prepaid;
            request.completedList = statements::CompletedList::FromLatestCompletion;
            measure(QString::fromLatin1(modeName(mode)), [&] {
                const board::RefreshResult result = board::readOrders(pos, request);
                ASSERT_EQ(result.error, std::nullopt);
                EXPECT_FALSE(result.orders.isEmpty()) << modeName(mode);
            });
        }
        for (const board::StoreKind store :
             {board::StoreKind::Prepaid, board::StoreKind::Postpaid}) {
            measure(store == board::StoreKind::Prepaid ? u"prepaid totals"_s : u"postpaid totals"_s,
                    [&] {
                        (void)pos.query(orders::statements::orderTotals(
                            day, store, kitchen,
                            posindex::findMissingAtStart(pos).untouchedLinesIndex));
                    });
        }
        measure(u"table board"_s, [&] {
            const db::ResultSet tags = pos.query(tables::statements::occupancy(day));
            for (qsizetype r = 0; r < tags.rowCount(); ++r)
                (void)pos.query(tables::statements::tagItems(
                    tags.field(r, u"SAL_YMD"_s).toString(), tags.field(r, u"SAL_SEQ"_s).toString(),
                    tags.field(r, u"WAIT_NO"_s).toString(), kitchen));
            (void)pos.query(tables::statements::waitingGuests(day));
        });
        return cost;
    };
    QMap<QString, qint64> small;
    for (const int lines : {300, 3000}) {
        seed::Options options;
        options.businessDate = day;
        options.lines = lines;
        options.station = kitchen;
        options.waitingSales = 12;
        seed::seedBusinessDay(pos, options);
        // The recommended indexes as an installer adds them to a day already written: with
        // their statistics, beside the POS's own that have none (the server then prefers those,
        // and the totals read the whole day unless their plan names the index of the lines by
        // mark).
        for (const posindex::RecommendedIndex& index : posindex::recommendedIndexes())
            db::executeWrite(pos, posindex::setStatisticsStatement(index.name));
        const QMap<QString, qint64> cost = refreshes();
        if (small.isEmpty()) {
            small = cost;
            continue;
        }
        for (auto it = cost.cbegin(); it != cost.cend(); ++it)
            EXPECT_LE(it.value(), 3 * small.value(it.key()))
                << it.key().toStdString() << ": " << small.value(it.key()) << " page fetches on "
                << "300 lines, " << it.value() << " on 3,000";
    }
}

} // namespace
