#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <utility>

// The bytes of one completed-order ticket for the kitchen's receipt printer (ESC/POS, code page
// 949). Every width counts bytes, so a Hangul syllable takes two columns. Pure functions.
namespace devices {

// Where the item name is split when it does not fit the item line: after byte 38, or after
// byte 37 when byte 38 begins a double-byte character. A name of at most 38 bytes stays whole
// (the rest is empty).
[[nodiscard]] std::pair<QByteArray, QByteArray> splitItemName(const QByteArray& name);

// The separator line: left-aligned, normal size, reverse off, 42 dashes.
[[nodiscard]] QByteArray separatorLine();

// Four line feeds, then the partial cut: what follows every ticket.
[[nodiscard]] QByteArray cutSequence();

struct TicketFields {
    bool postpaidStore = false; // "테이블: " instead of "영수증: "
    QString billText{};         // the receipt number or table name of the order's panel
    bool waitNumber = false; // "대기번호: " (waiting numbers or table tags) or "주문번호: "
    QString number{};        // the waiting or order number
    QString itemName{};      // with its kind prefix, (S), (T) or (S)(T)
    QDateTime printTime{};   // when the ticket was built
};

// One ticket for one portion: title, receipt or table, number, the item with quantity 1, the
// time it was built. A name that fits one line gives 441 bytes. The texts from the POS reach
// the printer as printable characters only: a control character among them prints as a blank.
[[nodiscard]] QByteArray finishTicket(const TicketFields& fields);

} // namespace devices
