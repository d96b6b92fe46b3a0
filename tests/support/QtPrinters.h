#pragma once

#include "orders/SaleKey.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable Qt texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *out << (i ? ", \"" : "\"") << texts[i].toStdString() << '"';
    *out << '}';
}

namespace orders {
// Found by argument-dependent lookup: a sale as its day and number.
inline void PrintTo(const SaleKey& sale, std::ostream* out) {
    *out << '{' << sale.salYmd.toStdString() << " | " << sale.salSeq.toStdString() << '}';
}
} // namespace orders
