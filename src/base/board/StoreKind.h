#pragma once

#include <QStringView>

namespace board {

// What kind of store this station serves, from Config.Ini's ORDERTYPE: a prepaid store shows
// paid sales, a postpaid store unpaid sales sent from the tables.
enum class StoreKind { Prepaid, Postpaid };

// "1" is a postpaid store; anything else, the default "0" included, a prepaid one.
[[nodiscard]] inline StoreKind storeKindFromOrderType(QStringView orderType) {
    return orderType == u"1" ? StoreKind::Postpaid : StoreKind::Prepaid;
}

// The text that Config.Ini keeps for the kind.
[[nodiscard]] constexpr QStringView orderTypeText(StoreKind kind) {
    return kind == StoreKind::Postpaid ? u"1" : u"0";
}

} // namespace board
