#pragma once

#include <QString>

namespace orders {

// A sale's key as the POS keeps it (sal_ymd and sal_seq of os_order_h), carried whole from the
// row that named it to the statement that acts on it. Never joined into one text: a key holding
// any character, a comma or a quote included, names its own sale only.
struct SaleKey {
    QString salYmd;
    QString salSeq;
    friend bool operator==(const SaleKey&, const SaleKey&) = default;
};

} // namespace orders
