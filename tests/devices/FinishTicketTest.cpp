#include "devices/FinishTicket.h"
#include "platform/Cp949.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

// The ticket's bytes: one ticket compared with a reference written out line by line, then the
// parts that vary (receipt or table, number caption, the item name's split) as a table.
namespace {

using namespace Qt::Literals::StringLiterals;

const QDateTime printedAt(QDate(2026, 12, 12), QTime(13, 5, 9));

QByteArray blanks(int n) {
    return QByteArray(n, ' ');
}

// 1B 61 00, 1B 21 00, 1D 42 00 then 42 dashes and CR LF.
const QByteArray separator =
    QByteArray::fromHex("1b6100 1b2100 1d4200") + QByteArray(42, '-') + QByteArray::fromHex("0d0a");

TEST(FinishTicket, OneLineTicketIsTheLayoutByteForByte) {
    const QByteArray plain = QByteArray::fromHex("1b6100 1b2100 1d4200");
    const QByteArray crlf = QByteArray::fromHex("0d0a");
    QByteArray reference;
    // 완료주문서, centred, double size
    reference += QByteArray::fromHex("1b6101 1b2130 bfcf b7e1 c1d6 b9ae bcad 0d0a");
    reference += crlf;
    // 영수증: R-0042, padded to 42
    reference += plain + QByteArray::fromHex("bfb5 bcf6 c1f5 3a20") + "R-0042" + blanks(28) + crlf;
    // 주문번호: 42
    reference += plain + QByteArray::fromHex("c1d6 b9ae b9f8 c8a3 3a20") + "42" + blanks(30) + crlf;
    reference += separator;
    // 품명 padded to 27, 수량 right-aligned in 15
    reference += plain + QByteArray::fromHex("c7b0 b8ed") + blanks(23) + blanks(11) +
                 QByteArray::fromHex("bcf6 b7ae") + crlf;
    reference += separator;
    // 김치찌개 in double height, padded to 39, then "  1"
    reference +=
        QByteArray::fromHex("1b6100 1b2110 b1e8 c4a1 c2ee b0b3") + blanks(31) + "  1" + crlf;
    reference += separator;
    // 인쇄시간: 2026-12-12 13:05:09
    reference += plain + QByteArray::fromHex("c0ce bce2 bdc3 b0a3 3a20") + "2026-12-12 13:05:09" +
                 blanks(13) + crlf;
    ASSERT_EQ(reference.size(), 441);

    const QByteArray ticket = devices::finishTicket({.postpaidStore = false,
                                                     .billText = u"R-0042"_s,
                                                     .waitNumber = false,
                                                     .number = u"42"_s,
                                                     .itemName = u"김치찌개"_s,
                                                     .printTime = printedAt});
    EXPECT_EQ(ticket.toHex(' '), reference.toHex(' '));
}

TEST(FinishTicket, ItemNameSplitsAtByte38UnlessAHangulSyllableBeginsThere) {
    const QString ascii38 = QString(38, u'A');
    const struct {
        const char* name;
        QString item;
        QByteArray first;
        QByteArray rest;
    } cases[] = {
        {"38 bytes fit one line", ascii38, ascii38.toLatin1(), {}},
        {"39 bytes: the last on line two", ascii38 + u"B", ascii38.toLatin1(), "B"},
        // 37 ASCII bytes, then 가 (B0 A1) at bytes 38-39 and 1 more byte: 40 in all.
        {"40 bytes, byte 38 begins 가: 37 + 3", QString(37, u'A') + u"가C", QByteArray(37, 'A'),
         QByteArray::fromHex("b0a1") + "C"},
        // 36 ASCII bytes, then 가 at bytes 37-38: byte 38 ends it, so 38 stay on line one.
        {"byte 38 ends a syllable", QString(36, u'A') + u"가CD",
         QByteArray(36, 'A') + QByteArray::fromHex("b0a1"), "CD"},
        // 똠 exists only in code page 949's extension (8C 63: its second byte is ASCII 'c').
        {"똠 at byte 38", QString(37, u'A') + u"똠", QByteArray(37, 'A'),
         QByteArray::fromHex("8c63")},
        {"똠 before byte 38", QString(36, u'A') + u"똠똠", QByteArray(36, 'A') + "\x8c\x63",
         QByteArray::fromHex("8c63")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray name = platform::cp949::encode(c.item);
        const auto [first, rest] = devices::splitItemName(name);
        EXPECT_EQ(first.toHex(' '), c.first.toHex(' '));
        EXPECT_EQ(rest.toHex(' '), c.rest.toHex(' '));

        // On the ticket: the first part padded to 39 before "  1", the rest on a line of its
        // own padded to 42.
        const QByteArray ticket =
            devices::finishTicket({.itemName = c.item, .printTime = printedAt});
        const QByteArray itemLine = QByteArray::fromHex("1b6100 1b2110") + c.first +
                                    blanks(39 - int(c.first.size())) + "  1\r\n";
        EXPECT_TRUE(ticket.contains(itemLine));
        if (c.rest.isEmpty()) {
            EXPECT_EQ(ticket.size(), 441);
        } else {
            const QByteArray restLine = QByteArray::fromHex("1b6100 1b2110") + c.rest +
                                        blanks(42 - int(c.rest.size())) + "\r\n";
            EXPECT_TRUE(ticket.contains(QByteArray(itemLine + restLine)));
            EXPECT_EQ(ticket.size(), 441 + 50);
        }
    }
}

TEST(FinishTicket, ReceiptOrTableAndOrderOrWaitingNumber) {
    const struct {
        bool postpaid;
        bool waitNumber;
        QByteArray billLine;
        QByteArray numberLine;
    } cases[] = {
        {false, false, QByteArray::fromHex("bfb5bcf6c1f53a20") + "B1",
         QByteArray::fromHex("c1d6b9aeb9f8c8a33a20") + "7"},
        {true, false, QByteArray::fromHex("c5d7c0ccbaed3a20") + "B1",
         QByteArray::fromHex("c1d6b9aeb9f8c8a33a20") + "7"},
        {false, true, QByteArray::fromHex("bfb5bcf6c1f53a20") + "B1",
         QByteArray::fromHex("b4ebb1e2b9f8c8a33a20") + "7"},
    };
    const QByteArray plain = QByteArray::fromHex("1b6100 1b2100 1d4200");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.postpaid << c.waitNumber);
        const QByteArray ticket = devices::finishTicket({.postpaidStore = c.postpaid,
                                                         .billText = u"B1"_s,
                                                         .waitNumber = c.waitNumber,
                                                         .number = u"7"_s,
                                                         .itemName = u"X"_s,
                                                         .printTime = printedAt});
        const QByteArray bill = plain + c.billLine + blanks(42 - int(c.billLine.size())) + "\r\n";
        const QByteArray number =
            plain + c.numberLine + blanks(42 - int(c.numberLine.size())) + "\r\n";
        EXPECT_EQ(ticket.indexOf(bill), 20);
        EXPECT_EQ(ticket.indexOf(number), 73);
    }
}

TEST(FinishTicket, ALongerFieldIsNotCut) {
    const QString bill = QString(50, u'9');
    const QByteArray ticket = devices::finishTicket({.billText = bill, .printTime = printedAt});
    const QByteArray line = QByteArray::fromHex("bfb5bcf6c1f53a20") + bill.toLatin1() + "\r\n";
    EXPECT_TRUE(ticket.contains(line));
}

// The bytes below 20h and 7Fh: in a ticket only the commands of its layout have them.
QByteArray controlBytes(const QByteArray& bytes) {
    QByteArray controls;
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f)
            controls += byte;
    }
    return controls;
}

TEST(FinishTicket, TextFromThePosReachesThePrinterAsPrintableCharactersOnly) {
    // A cut (ESC i, GS V), a reset (ESC @), NUL, DEL, line breaks and a tab in a name, a table
    // and a number; a byte that is no character before a letter.
    const QString controls =
        QString::fromLatin1(QByteArrayView("\x1bi\x1dV\x00\x1b@\x7f\r\n\t", 11));
    const devices::TicketFields sloppy{.postpaidStore = true,
                                       .billText = u"A"_s + controls,
                                       .waitNumber = false,
                                       .number = controls + u"7"_s,
                                       .itemName = u"김치"_s + controls +
                                                   platform::cp949::decode("\xfe"
                                                                           "C"),
                                       .printTime = printedAt};
    devices::TicketFields clean = sloppy;
    const QString spaces = u" i V  @    "_s; // the control characters as blanks
    clean.billText = u"A"_s + spaces;
    clean.number = spaces + u"7"_s;
    clean.itemName = u"김치"_s + spaces + u"?C"_s;
    const QByteArray ticket = devices::finishTicket(sloppy);
    EXPECT_EQ(ticket.toHex(' ').toStdString(),
              devices::finishTicket(clean).toHex(' ').toStdString());
    EXPECT_EQ(
        controlBytes(ticket).toHex(' ').toStdString(),
        controlBytes(devices::finishTicket({.printTime = printedAt})).toHex(' ').toStdString());
}

TEST(FinishTicket, CutFeedsFourLinesThenCuts) {
    EXPECT_EQ(devices::cutSequence().toHex(' '), "0d 0a 0d 0a 0d 0a 0d 0a 1b 69");
    EXPECT_EQ(devices::separatorLine(), separator);
}

} // namespace
