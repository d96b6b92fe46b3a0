#include "devices/FinishTicket.h"

#include "platform/Cp949.h"

namespace devices {

namespace {

constexpr int lineWidth = 42;
constexpr int firstNameLine = 38;

const QByteArray crlf = QByteArrayLiteral("\r\n");
const QByteArray alignCentre = QByteArrayLiteral("\x1b\x61\x01");
const QByteArray alignLeft = QByteArrayLiteral("\x1b\x61\x00");
const QByteArray doubleSize = QByteArrayLiteral("\x1b\x21\x30");
const QByteArray doubleHeight = QByteArrayLiteral("\x1b\x21\x10");
const QByteArray normalSize = QByteArrayLiteral("\x1b\x21\x00");
const QByteArray reverseOff = QByteArrayLiteral("\x1d\x42\x00");
const QByteArray plainLine = alignLeft + normalSize + reverseOff;

// The text followed by blanks up to width bytes; a longer text is kept whole.
QByteArray pad(QByteArray text, int width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

QByteArray bytes(const QString& text) {
    return platform::cp949::encode(text);
}

// Text from the POS (a name, a table, a receipt or order number) as printable bytes only: a
// control byte in it would be a printer command (a cut, a reset) in the middle of the ticket,
// so it becomes a blank. Every byte of a double-byte character is 41h or above, and so is a
// character the code page lacks ('?'): only what was a control character changes.
QByteArray printable(const QString& text) {
    QByteArray encoded = bytes(text);
    for (char& byte : encoded) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x20 || value == 0x7f)
            byte = ' ';
    }
    return encoded;
}

} // namespace

std::pair<QByteArray, QByteArray> splitItemName(const QByteArray& name) {
    if (name.size() <= firstNameLine)
        return {name, {}};
    // Walk the characters: a byte from 81h up leads a double-byte character.
    qsizetype at = 0;
    while (at < firstNameLine - 1)
        at += static_cast<unsigned char>(name.at(at)) >= 0x81 ? 2 : 1;
    const bool leadAt38 =
        at == firstNameLine - 1 && static_cast<unsigned char>(name.at(at)) >= 0x81;
    const qsizetype cut = leadAt38 ? firstNameLine - 1 : firstNameLine;
    return {name.left(cut), name.mid(cut)};
}

QByteArray separatorLine() {
    return plainLine + QByteArray(lineWidth, '-') + crlf;
}

QByteArray cutSequence() {
    return crlf.repeated(4) + QByteArrayLiteral("\x1b\x69");
}

QByteArray finishTicket(const TicketFields& fields) {
    const QString billCaption =
        fields.postpaidStore ? QStringLiteral("테이블: ") : QStringLiteral("영수증: ");
    const QString numberCaption =
        fields.waitNumber ? QStringLiteral("대기번호: ") : QStringLiteral("주문번호: ");
    const auto [firstPart, rest] = splitItemName(printable(fields.itemName));

    QByteArray ticket;
    ticket += alignCentre + doubleSize + bytes(QStringLiteral("완료주문서")) + crlf;
    ticket += crlf;
    ticket += plainLine + pad(bytes(billCaption) + printable(fields.billText), lineWidth) + crlf;
    ticket += plainLine + pad(bytes(numberCaption) + printable(fields.number), lineWidth) + crlf;
    ticket += separatorLine();
    ticket += plainLine + pad(bytes(QStringLiteral("품명")), 27) +
              bytes(QStringLiteral("수량")).rightJustified(15, ' ') + crlf;
    ticket += separatorLine();
    ticket += alignLeft + doubleHeight + pad(firstPart, 39) + QByteArrayLiteral("  1") + crlf;
    if (!rest.isEmpty())
        ticket += alignLeft + doubleHeight + pad(rest, lineWidth) + crlf;
    ticket += separatorLine();
    ticket += plainLine +
              pad(bytes(QStringLiteral("인쇄시간: ") +
                        fields.printTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                  lineWidth) +
              crlf;
    return ticket;
}

} // namespace devices
