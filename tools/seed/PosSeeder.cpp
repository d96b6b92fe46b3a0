/*
 * Builds a POS business day as literal SQL and provides the scratch-marker guard that runs before
 * any write. DayWriter draws every random choice from one mt19937 seeded by Options::randomSeed,
 * renders rows as insert and update text, and queues them in BatchWriter, which sends them as
 * execute blocks; nothing reaches the server until a flush. seedBusinessDay validates the options,
 * checks the marker, optionally empties the tables, and runs DayWriter::write in one write
 * transaction. LiveDay keeps one DayWriter across calls and reads the current day before calling
 * placeLiveSale or finishNow, each inside its own transaction. The seeder writes every sale as
 * finished and then turns the latest ones back into waiting sales with updates.
 */
#include "PosSeeder.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>

namespace seed {

namespace {

using db::sql::quoted;

// A non-empty components list makes the product a set menu, whose lines get os_order_setitem rows
// and ord_gb S or Z; drink decides which station writeStore lists the product under.
struct Product {
    const char16_t* code;
    const char16_t* name;
    int price;
    bool drink;
    QList<const char16_t*> components; // a set menu's parts
};

// Built once on first use. Its order is fixed, so an index drawn by pick gives the same product
// for the same seed.
const QList<Product>& menu() {
    static const QList<Product> products = {
        {u"P0001", u"김치찌개", 8000, false, {}},
        {u"P0002", u"된장찌개", 8000, false, {}},
        {u"P0003", u"똠양꿍", 12000, false, {}},
        {u"P0004", u"비빔밥", 9000, false, {}},
        {u"P0005", u"불고기 정식", 13000, false, {u"공기밥", u"미역국", u"오늘의 반찬"}},
        {u"P0006", u"떡볶이", 5000, false, {}},
        {u"P0007", u"해물라면", 6500, false, {}},
        {u"P0008", u"참치김밥", 4500, false, {}},
        {u"P0009", u"돈가스 세트", 11000, false, {u"돈가스", u"우동", u"샐러드"}},
        {u"P0010", u"물냉면", 9000, false, {}},
        {u"P0011", u"제육볶음", 9500, false, {}},
        {u"P0012", u"뚝배기 불고기", 10000, false, {}},
        {u"P0101", u"콜라", 2000, true, {}},
        {u"P0102", u"사이다", 2000, true, {}},
        {u"P0103", u"생맥주 500cc", 4500, true, {}},
    };
    return products;
}

const QList<const char16_t*>& messagesText() {
    static const QList<const char16_t*> texts = {u"덜 맵게 해주세요", u"곱빼기", u"포장",
                                                 u"오이 빼주세요", u"아기 의자 필요"};
    return texts;
}

// Tables run from 1 to 20; a sale without a table uses 0, written as "0000", which matches the
// extra ti_master row from writeStore.
constexpr int tableCount = 20;

// pad(7, 4) gives "0007"; a wider number is kept whole, so pad(12345, 4) gives "12345".
QString pad(int number, int width) {
    return QString::number(number).rightJustified(width, u'0');
}

// Statements are sent in blocks, so that a day of 100,000 lines loads in seconds.
class BatchWriter final {
public:
    explicit BatchWriter(db::Connection& connection)
        : m_connection(connection) {}

    // Counts two bytes per UTF-16 unit plus two for the separator. The check runs before
    // appending, so a full block is sent first and the new statement starts the next block.
    void add(const QString& statement) {
        // A statement text may hold 64 KB (Hangul takes two bytes each), and a block may name
        // its tables at most 256 times in all: a statement can name two or three.
        if (m_bytes + statement.size() * 2 > 48000 || m_statements >= 80)
            flush();
        m_block += statement + u";\n";
        m_bytes += statement.size() * 2 + 2;
        ++m_statements;
    }

    // Statements reach the server only here, so callers flush inside their transaction. If execute
    // throws, the block and counters stay as they were.
    void flush() {
        if (m_block.isEmpty())
            return;
        m_connection.execute(u"execute block as begin\n" + m_block + u"end");
        m_block.clear();
        m_bytes = 0;
        m_statements = 0;
    }

private:
    db::Connection& m_connection;
    QString m_block;
    qsizetype m_bytes = 0;
    int m_statements = 0;
};

// Items are pasted as they are, so callers quote text with q and pass numbers with num or literal
// null and ''.
QString values(std::initializer_list<QString> items) {
    QStringList list(items);
    return u"values (" + list.join(u", ") + u')';
}

QString q(const QString& text) {
    return quoted(text);
}

QString num(qint64 value) {
    return QString::number(value);
}

class DayWriter final {
public:
    DayWriter(db::Connection& connection, const Options& options)
        : m_out(connection)
        , m_options(options)
        , m_random(options.randomSeed)
        , m_date(QDate::fromString(options.businessDate, u"yyyyMMdd")) {}

    // Order matters: the store rows, then sales until the line count is reached, then the waiting
    // marks, then a last flush. The caller supplies the transaction.
    Summary write() {
        writeStore();
        const int total = m_options.lines;
        // The day begins at 10:00; sales follow each other evenly until shortly before now.
        while (m_summary.lines < total)
            writeSale(total);
        markWaiting();
        m_out.flush();
        return m_summary;
    }

private:
    // Both bounds are inclusive, so chance(30) is true for draws 1 to 30 out of 100.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // Seconds between two sales: a day of any size fits between 10:00 and about 22:00.
    int saleSpacing() const { return std::clamp(43200 * 3 / m_options.lines, 1, 45); }

    // Negative offsets reach back before opening: -600 gives 09:50 the same day, and -86400 - 600
    // gives 09:50 the day before.
    QString timeText(int secondsAfterOpening) const {
        return QDateTime(m_date, QTime(10, 0))
            .addSecs(secondsAfterOpening)
            .toString(u"yyyy-MM-dd HH:mm:ss");
    }

    void writeStore() {
        const QString day = q(m_options.businessDate);
        const QString previous = q(m_date.addDays(-1).toString(u"yyyyMMdd"));
        // The previous day gets an oc_gb '1' row at 09:50 and an oc_gb '2' row at 22:00. Today
        // gets '1' rows for both terminals at 09:50, which storeOpen looks for.
        m_out.add(u"insert into oc_register (sal_ymd, pos_no, oc_gb, reg_dt) " +
                  values({previous, q(QStringLiteral("01")), q(QStringLiteral("1")),
                          q(timeText(-86400 - 600))}));
        m_out.add(u"insert into oc_register (sal_ymd, pos_no, oc_gb, reg_dt) " +
                  values({previous, q(QStringLiteral("01")), q(QStringLiteral("2")),
                          q(timeText(-86400 + 43200))}));
        for (const char* pos : {"01", "02"})
            m_out.add(u"insert into oc_register (sal_ymd, pos_no, oc_gb, reg_dt) " +
                      values({day, q(QLatin1StringView(pos)), q(QStringLiteral("1")),
                              q(timeText(-600))}));

        // Table "0000" is the row that table-less sales point to; each hall table also gets a
        // kiosk row on page 1 with a three-digit name.
        m_out.add(u"insert into ti_master (tbl_no, tbl_nm) " +
                  values({q(QStringLiteral("0000")), q(QStringLiteral("포장"))}));
        for (int t = 1; t <= tableCount; ++t) {
            m_out.add(u"insert into ti_master (tbl_no, tbl_nm) " +
                      values({q(pad(t, 4)), q(u"홀 " + pad(t, 2))}));
            m_out.add(u"insert into ti_table_kiosk (page_no, tbl_nm) " +
                      values({num(1), q(pad(t, 3))}));
        }

        // Drink codes go to the configured station and every other product goes to otherStation,
        // so each product is listed exactly once.
        for (const Product& product : menu()) {
            if (product.drink) {
                m_out.add(u"insert into ss_brontix_device (kpc_name, prod_cd) " +
                          values({q(m_options.station), q(QString::fromUtf16(product.code))}));
            } else {
                m_out.add(u"insert into ss_brontix_device (kpc_name, prod_cd) " +
                          values({q(QLatin1StringView(otherStation)),
                                  q(QString::fromUtf16(product.code))}));
            }
        }
    }

    // A sale as the POS writes it, finished for the kitchen; markWaiting or waitForKitchen turns
    // it into a waiting one. Live sales are placed at the given time, seeded ones spread evenly.
    void writeSale(int totalLines, std::optional<int> secondsAfterOpening = std::nullopt) {
        // Sale numbers continue from m_summary.sales, which placeLiveSale sets to the count
        // already in the database, so salSeq follows the last stored sale.
        ++m_summary.sales;
        const int saleNo = m_summary.sales;
        const QString salSeq = pad(saleNo, 4);
        const bool postpaid = chance(30);
        // Postpaid sales always get a table; prepaid ones get a table 40% of the time, otherwise
        // 0.
        const int table = postpaid || chance(40) ? pick(1, tableCount) : 0;
        // Seeded sales are spread evenly: with 45 s spacing, sale 3 falls 135 to 180 s after
        // opening, i.e. 10:02:15 to 10:03:00.
        const int saleTime =
            secondsAfterOpening.value_or(saleNo * saleSpacing() + pick(0, saleSpacing()));
        const QString posNo = postpaid ? QStringLiteral("02") : QStringLiteral("01");
        const int orderNo = saleNo;
        const QString waitNo = pad(saleNo, 4);
        const QString day = q(m_options.businessDate);
        const QString key = day + u", " + q(salSeq);

        // Written with buff_sw '2', the value finishNow also sets; waitForKitchen later changes it
        // to '0'. pay_sw is '0' for postpaid and '1' for prepaid.
        m_out.add(u"insert into os_order_h (sal_ymd, sal_seq, tbl_no, pos_no, upd_dt, buff_sw, "
                  u"pay_sw, server_flag) " +
                  values({day, q(salSeq), q(pad(table, 4)), q(posNo), q(timeText(saleTime)),
                          q(QStringLiteral("2")), q(postpaid ? u"0"_qs : u"1"_qs),
                          num(postpaid ? 1 : 0)}));
        // Kept in writing order, so markWaiting can take the last entries as the latest sales.
        m_sales.append({salSeq, postpaid});

        int lineNo = 0;
        qint64 total = 0;
        // Only postpaid sales get extra batches, numbered "001" to "003" and placed 600 s apart.
        const int batches = postpaid ? pick(1, 3) : 1;
        for (int batch = 1; batch <= batches && m_summary.lines < totalLines; ++batch) {
            const QString tblSalSeq = pad(batch, 3);
            const int batchTime = saleTime + (batch - 1) * 600;
            const int items = pick(1, 4);
            for (int i = 0; i < items && m_summary.lines < totalLines; ++i) {
                const Product& product = menu()[pick(0, int(menu().size()) - 1)];
                const int qty = pick(1, 3);
                // A set menu is Z one time in five, otherwise S; a plain prepaid line is T one
                // time in ten; everything else stays empty.
                QString ordGb;
                if (!product.components.isEmpty())
                    ordGb = chance(20) ? QStringLiteral("Z") : QStringLiteral("S");
                else if (!postpaid && chance(10))
                    ordGb = QStringLiteral("T");
                ++lineNo;
                total += qty * product.price;
                const bool toKitchen = !(postpaid && chance(5)); // order_no 0: not sent
                writeLine(key, tblSalSeq, lineNo, product, qty, ordGb, posNo, timeText(batchTime),
                          toKitchen ? orderNo : 0, waitNo, postpaid, u""_qs);
                if (!product.components.isEmpty())
                    writeComponents(key, tblSalSeq, lineNo, product, qty, posNo, table,
                                    timeText(batchTime), postpaid);
                // A return copies the line with qty -1 and clr_cd "04" 300 s later. finishNow
                // later leaves it alone, because it only updates lines whose clr_cd is empty.
                if (chance(3) && m_summary.lines < totalLines) {
                    ++lineNo;
                    writeLine(key, tblSalSeq, lineNo, product, -1, ordGb, posNo,
                              timeText(batchTime + 300), orderNo, waitNo, postpaid, u"04"_qs);
                    ++m_summary.returns;
                }
            }
            // At most one message per batch, drawn 20% of the time.
            if (chance(20)) {
                m_out.add(u"insert into os_order_msg (sal_ymd, sal_seq, tbl_sal_seq, msg) " +
                          values({day, q(salSeq), q(tblSalSeq),
                                  q(QString::fromUtf16(
                                      messagesText()[pick(0, int(messagesText().size()) - 1)]))}));
                ++m_summary.messages;
            }
        }

        // Only prepaid sales get a payment and a sale master; 2% of them are cancelled, which sets
        // cancel_yn Y and clr_cd '1'.
        if (!postpaid) {
            // With posNo "01" and sale 42, this gives the business date followed by "01000042-01".
            const QString billNo = m_options.businessDate + posNo + pad(saleNo, 6) + u"-01";
            const bool cancelled = chance(2);
            m_out.add(u"insert into os_pay (sal_ymd, sal_seq, pay_seq, bill_no, pay_amt, "
                      u"cancel_yn) " +
                      values({day, q(salSeq), num(1), q(billNo), num(total),
                              q(cancelled ? u"Y"_qs : u"N"_qs)}));
            m_out.add(u"insert into os_master (sal_ymd, sal_seq, pos_no, tot_amt, upd_dt, "
                      u"clr_cd) " +
                      values({day, q(salSeq), q(posNo), num(total), q(timeText(saleTime)),
                              q(cancelled ? u"1"_qs : QString())}));
        }
        // Every sale with a table gets a tag, and 10% of the others get one too; those have a null
        // tbl_no and an empty name.
        if (table > 0 || chance(10)) {
            m_out.add(u"insert into os_table_tag (sal_ymd, wait_no, sal_seq, tbl_no, tbl_nm, "
                      u"reg_dt, vacancy) " +
                      values({day, q(waitNo), q(salSeq), table > 0 ? q(pad(table, 4)) : u"null"_qs,
                              table > 0 ? q(u"홀 " + pad(table, 2)) : u"''"_qs,
                              q(timeText(saleTime)), q(u"Y"_qs)}));
            ++m_summary.tableTags;
        }
    }

    // amt is qty times price and vat is amt / 11, truncated: 2 × 8000 gives 16000 and 1454, while
    // a return of -8000 gives -727. ord_time is the HH:mm:ss part of updDt. bill_no '4' marks the
    // line finished.
    void writeLine(const QString& key, const QString& tblSalSeq, int lineNo, const Product& product,
                   int signedQty, const QString& ordGb, const QString& posNo, const QString& updDt,
                   int orderNo, const QString& waitNo, bool postpaid, const QString& clrCd) {
        m_out.add(u"insert into os_order (sal_ymd, sal_seq, tbl_sal_seq, seq_no, ord_gb, prod_cd, "
                  u"qty, unit_price, amt, vat, pos_no, ord_time, clr_cd, kic_send_nm, upd_dt, "
                  u"pay_sw, order_seq, order_no, wait_no, bill_no) " +
                  values({key, q(tblSalSeq), q(pad(lineNo, 3)), q(ordGb),
                          q(QString::fromUtf16(product.code)), num(signedQty), num(product.price),
                          num(qint64(signedQty) * product.price),
                          num(qint64(signedQty) * product.price / 11), q(posNo),
                          q(updDt.mid(11, 8)), q(clrCd), q(QString::fromUtf16(product.name)),
                          q(updDt), q(postpaid ? u"0"_qs : u"1"_qs), num(lineNo), num(orderNo),
                          q(waitNo), q(u"4"_qs)}));
        ++m_summary.lines;
    }

    void writeComponents(const QString& key, const QString& tblSalSeq, int lineNo,
                         const Product& product, int qty, const QString& posNo, int table,
                         const QString& updDt, bool postpaid) {
        // Parts are numbered from 1 in list order, so the second part of P0005 gets prod_i_cd
        // "P0005-2".
        int click = 0;
        for (const char16_t* part : product.components) {
            ++click;
            m_out.add(u"insert into os_order_setitem (sal_ymd, sal_seq, tbl_sal_seq, seq_no, "
                      u"click_no, tbl_no, prod_cd, prod_i_cd, prod_nm, qty, pos_no, ord_time, "
                      u"kic_send_nm, upd_dt, pay_sw, order_seq, ord_gb) " +
                      values({key, q(tblSalSeq), q(pad(lineNo, 3)), num(click), q(pad(table, 4)),
                              q(QString::fromUtf16(product.code)),
                              q(QString::fromUtf16(product.code) + u'-' + QString::number(click)),
                              q(QString::fromUtf16(part)), num(qty), q(posNo), q(updDt.mid(11, 8)),
                              q(QString::fromUtf16(part)), q(updDt),
                              q(postpaid ? u"0"_qs : u"1"_qs), num(lineNo), q(u"N"_qs)}));
            ++m_summary.setComponents;
        }
    }

    // Every sale was written as finished for the kitchen; the latest ones are turned back into
    // waiting sales (lines pending, table tags open), and a few of those have single items done.
    // The finished ones get their kitchen history.
    void markWaiting() {
        m_out.flush();
        const QString day = q(m_options.businessDate);
        // For 12 waiting sales out of 50, sales 39 to 50 (indexes 38 to 49) wait, and the other 38
        // are finished.
        const int waiting = std::min<int>(m_options.waitingSales, int(m_sales.size()));
        const int firstWaiting = int(m_sales.size()) - waiting;
        for (int i = 0; i < int(m_sales.size()); ++i) {
            if (i >= firstWaiting) {
                waitForKitchen(m_sales[i].salSeq);
                // The waiting sales get minutes from 36 down to 3: with 12 of them, index 0 gives
                // 36, index 5 gives 36 - 165/11 = 21, and index 11 gives 3.
                if (m_options.waitingOnServerClock)
                    stampBeforeServerClock(m_sales[i].salSeq,
                                           36 - (i - firstWaiting) * 33 / std::max(1, waiting - 1));
            } else if (chance(3)) {
                // Deleted in the kitchen: finished, but without history.
                m_out.add(u"update os_order set bill_no = '3'" + whereSale(m_sales[i].salSeq));
            } else {
                // 0.0069 days is about 9.9 minutes after each line's upd_dt; the substring keeps
                // the first 19 characters, which is the date and time to the second.
                writeHistory(m_sales[i].salSeq,
                             u"substring(cast(cast(upd_dt as timestamp) + 0.0069 as varchar(32)) "
                             u"from 1 for 19)"_qs);
            }
        }
        // Two guests wait for a table. Their numbers are digits, as the pager sends only digits,
        // and lie above any sale's number (a day has at most 100,000 sales).
        for (int g = 1; g <= 2; ++g) {
            // Guest tags have no sal_seq and vacancy N; their reg_dt falls 60 and 120 s after the
            // last scheduled sale slot.
            m_out.add(u"insert into os_table_tag (sal_ymd, wait_no, tbl_nm, reg_dt, vacancy) " +
                      values({day, q(QString::number(900000 + g)), u"''"_qs,
                              q(timeText(m_summary.sales * saleSpacing() + g * 60)), q(u"N"_qs)}));
            ++m_summary.tableTags;
        }
    }

public:
    // One more sale placed now, waiting for the kitchen; the sales of the day so far are
    // numbered 1 .. salesSoFar.
    // A clock that runs behind the day's latest sale (a demo started before the seeded hours)
    // places the sale just after it, so that sales keep their order.
    void placeLiveSale(int salesSoFar, const QString& latestSale) {
        // Before 10:00, at is negative: at 09:30 it is -1800. A latest sale stamped 10:05:00
        // raises it to 301.
        m_summary.sales = salesSoFar;
        const QDateTime opening(m_date, QTime(10, 0));
        const QDateTime latest = QDateTime::fromString(latestSale, u"yyyy-MM-dd HH:mm:ss");
        int at = int(opening.secsTo(QDateTime::currentDateTime()));
        if (latest.isValid())
            at = std::max(at, int(opening.secsTo(latest)) + 1);
        // maxLines only caps the lines; the sale itself is written as a finished one and made
        // waiting on the next line.
        writeSale(maxLines, at);
        waitForKitchen(m_sales.last().salSeq);
        // The terminals and the kiosk stamp the sale with the server's clock now, whatever the
        // day's schedule: the board counts the order's age and the table board the guests'
        // minutes from it, also in a demo started before 10:00.
        stampBeforeServerClock(m_sales.last().salSeq, 0);
        // Flushed here so the statements run inside the transaction that placeSale opened.
        m_out.flush();
    }

    // The sale is finished by the kitchen now: its lines go into the history.
    void finishNow(const QString& salSeq) {
        // Undoes waitForKitchen: the header goes back to '2', pending lines get '4', and the table
        // tags are freed.
        m_out.add(u"update os_order_h set buff_sw = '2'" + whereSale(salSeq));
        m_out.add(u"update os_order set bill_no = '4'" + whereSale(salSeq) + u" and clr_cd = ''");
        m_out.add(u"update os_table_tag set vacancy = 'Y'" + whereSale(salSeq));
        // The history rows are copied after the updates above, so they carry bill_no '4'.
        writeHistory(salSeq, db::sql::serverTimestamp.toString());
        m_out.flush();
    }

    [[nodiscard]] const Summary& summary() const { return m_summary; }

private:
    QString whereSale(const QString& salSeq) const {
        return u" where sal_ymd = " + q(m_options.businessDate) + u" and sal_seq = " + q(salSeq);
    }

    void waitForKitchen(const QString& salSeq) {
        const QString where = whereSale(salSeq);
        m_out.add(u"update os_order_h set buff_sw = '0'" + where);
        m_out.add(u"update os_order set bill_no = ''" + where);
        m_out.add(u"update os_table_tag set vacancy = 'N'" + where);
        // One waiting sale in four has its first line already marked '2', as long as that line is
        // not a return.
        if (chance(25))
            m_out.add(u"update os_order set bill_no = '2'" + where +
                      u" and seq_no = '001' and clr_cd = ''");
        ++m_summary.waitingSales;
    }

    // The sale's times, as the POS terminals and the kiosk write them, set to the server's clock
    // minutesAgo minutes ago (its batches all at that time).
    void stampBeforeServerClock(const QString& salSeq, int minutesAgo) {
        // The minutes become a day fraction for timestamp arithmetic: 36 gives 0.02500000 and 0
        // gives the current timestamp itself.
        const QString at = u"substring(cast(current_timestamp - " +
                           QString::number(minutesAgo / 1440.0, 'f', 8) +
                           u" as varchar(32)) from 1 for 19)";
        const QString where = whereSale(salSeq);
        // Tables where the sale has no rows, such as os_master for a postpaid sale, simply match
        // nothing.
        for (const char* table : {"os_order_h", "os_order", "os_order_setitem", "os_master"})
            m_out.add(u"update " + QLatin1StringView(table) + u" set upd_dt = " + at + where);
        m_out.add(u"update os_table_tag set reg_dt = " + at + where);
    }

    // The sale's lines copied into the kitchen history, completed at kRegDt (an expression).
    void writeHistory(const QString& salSeq, const QString& kRegDt) {
        // Copies every os_order row of the sale, returns included, under this station's name as
        // returned by stationNameForWrite; k_upd_dt is left empty.
        m_out.add(u"insert into os_order_kitchen_history (kpc_name, sal_ymd, sal_seq, "
                  u"tbl_sal_seq, seq_no, ord_gb, prod_cd, qty, unit_price, amt, vat, pos_no, "
                  u"ord_time, clr_cd, kic_send_nm, upd_dt, pay_sw, order_seq, order_no, "
                  u"wait_no, bill_no, k_reg_dt, k_upd_dt) select " +
                  q(db::sql::stationNameForWrite(m_options.station)) +
                  u", sal_ymd, sal_seq, tbl_sal_seq, seq_no, ord_gb, prod_cd, qty, unit_price, "
                  u"amt, vat, pos_no, ord_time, clr_cd, kic_send_nm, upd_dt, pay_sw, "
                  u"order_seq, order_no, wait_no, bill_no, " +
                  kRegDt + u", '' from os_order" + whereSale(salSeq));
    }

    struct Sale {
        QString salSeq;
        bool postpaid;
    };

    BatchWriter m_out;
    // A reference, so the Options object must outlive the writer; LiveDay::Writer keeps its own
    // copy for this reason.
    const Options& m_options;
    std::mt19937 m_random;
    QDate m_date;
    Summary m_summary;
    QList<Sale> m_sales;
};

} // namespace

// Codes come in menu order, which is the same set that writeStore lists under the configured
// station.
QStringList drinkProducts() {
    QStringList codes;
    for (const Product& product : menu()) {
        if (product.drink)
            codes.append(QString::fromUtf16(product.code));
    }
    return codes;
}

NotScratchDatabase::NotScratchDatabase()
    : std::runtime_error(
          std::string("this database was not built by scripts/pos-schema.sql (it has no table ") +
          scratchMarkerTable +
          ") and may be a POS's own: nothing was written. The POS tools write only into the "
          "private test and demo database.") {}

bool isScratchDatabase(db::Connection& connection) {
    // Counts the marker's row in the system relation table; a missing or non-integer count is
    // taken as 0, which means the database is not scratch.
    const db::ResultSet rows = db::firstRead(
        connection, u"select count(*) cnt from rdb$relations where rdb$relation_name = " +
                        q(QLatin1StringView(scratchMarkerTable)));
    return rows.field(0, u"cnt").toInteger().value_or(0) > 0;
}

void requireScratchDatabase(db::Connection& connection) {
    if (!isScratchDatabase(connection))
        throw NotScratchDatabase();
}

// The marker is checked before the transaction starts, and all deletes commit together or not at
// all.
void emptyPosTables(db::Connection& connection) {
    requireScratchDatabase(connection);
    static const char* const tables[] = {
        "oc_register",
        "ti_master",
        "os_order_h",
        "os_order",
        "os_order_setitem",
        "os_order_msg",
        "os_pay",
        "os_master",
        "os_table_tag",
        "ti_table_kiosk",
        "os_order_kitchen_history",
        "os_order_set_kitchen_history",
        "ss_option_kitchen",
        "ss_brontix_device",
    };
    db::inWriteTransaction(connection, [&] {
        for (const char* table : tables)
            connection.execute(u"delete from " + QString::fromLatin1(table));
    });
}

Summary seedBusinessDay(db::Connection& connection, const Options& options) {
    // All checks come before anything is written: the line range, then the date format, then the
    // marker.
    if (options.lines < minLines || options.lines > maxLines)
        throw std::invalid_argument("the number of lines must be between 10 and 100000");
    if (!QDate::fromString(options.businessDate, u"yyyyMMdd").isValid())
        throw std::invalid_argument("the business date must be yyyymmdd");
    requireScratchDatabase(connection);
    // Runs in its own transaction, so a failure while writing the day leaves the tables already
    // emptied.
    if (options.emptyFirst)
        emptyPosTables(connection);
    Summary summary;
    // write flushes at its end, so every statement runs inside this transaction and a DbError
    // rolls back the whole day.
    db::inWriteTransaction(connection, [&] { summary = DayWriter(connection, options).write(); });
    return summary;
}

// options is declared before day, so it is built first and day binds to this copy rather than to
// the moved-from parameter.
struct LiveDay::Writer {
    Writer(db::Connection& connection, Options options)
        : options(std::move(options))
        , day(connection, this->options) {}
    Options options;
    DayWriter day;
};

LiveDay::LiveDay(db::Connection& connection, Options options)
    : m_connection(connection) {
    // Checked before the writer exists, so a refused database gets no DayWriter at all.
    requireScratchDatabase(connection);
    m_writer = std::make_unique<Writer>(connection, std::move(options));
}

LiveDay::~LiveDay() = default;

// Only oc_gb '1' rows for the business date count; with no such row the count is 0 and the result
// is false.
bool LiveDay::storeOpen() {
    const db::ResultSet rows = db::firstRead(
        m_connection, u"select count(*) cnt from oc_register where oc_gb = '1' and sal_ymd = " +
                          q(m_writer->options.businessDate));
    return rows.field(0, u"cnt").toInteger().value_or(0) > 0;
}

QString LiveDay::placeSale() {
    // The read happens outside the write transaction. The latest upd_dt is compared as text, which
    // keeps time order for the yyyy-MM-dd HH:mm:ss form.
    const db::ResultSet last = db::firstRead(
        m_connection,
        // By number: a day of more than 9,999 sales has keys of five digits, and as text
        // '9999' sorts after '10000'.
        u"select max(cast(sal_seq as integer)) last_seq, max(upd_dt) latest from os_order_h "
        u"where sal_ymd = " +
            q(m_writer->options.businessDate));
    // A day without sales gives null, which becomes 0, so the first live sale is "0001".
    const int salesSoFar = last.field(0, u"last_seq").toInteger().value_or(0);
    db::inWriteTransaction(m_connection, [&] {
        m_writer->day.placeLiveSale(salesSoFar, last.field(0, u"latest").toString());
    });
    // Matches the salSeq that writeSale built from salesSoFar + 1.
    return pad(salesSoFar + 1, 4);
}

QStringList LiveDay::finishOldest(int keepWaiting) {
    // Oldest first by upd_dt, with sal_seq as the tie-break, so sales stamped at the same moment
    // finish in number order.
    const db::ResultSet waiting = db::firstRead(
        m_connection, u"select sal_seq from os_order_h where buff_sw = '0' and sal_ymd = " +
                          q(m_writer->options.businessDate) + u" order by upd_dt, sal_seq");
    QStringList finished;
    // With 18 rows and keepWaiting 15, rows 0 to 2 are finished; when keepWaiting is at least the
    // row count, none are.
    for (qsizetype row = 0; row + keepWaiting < waiting.rowCount(); ++row)
        finished.append(waiting.field(row, u"sal_seq").toString());
    if (!finished.isEmpty()) {
        // All finished sales commit in one transaction; finishNow flushes after each one, inside
        // it.
        db::inWriteTransaction(m_connection, [&] {
            for (const QString& salSeq : finished)
                m_writer->day.finishNow(salSeq);
        });
    }
    return finished;
}

} // namespace seed
