#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace db {
class Connection;
}

namespace app {

// The business date is the latest store opening that the POS registered (oc_gb '1').
inline constexpr QStringView openDateSql =
    u"select case when max(sal_ymd) is null then '' else max(sal_ymd) end sal_ymd  from "
    u"oc_register  where oc_gb = '1' ";

// "yyyymmdd" shown as "yyyy-mm-dd"; an empty date shows two hyphens.
QString dateLabelText(QStringView businessDate);

struct OpenDateResult {
    bool opened = false;              // a business date was found
    QString businessDate;             // "yyyymmdd", empty when none
    std::optional<QString> dateLabel; // text for EdDate; nullopt when the query failed
    std::optional<QString> error;     // the database's message when the query failed
};

// Reads the business date.
[[nodiscard]] OpenDateResult OpenDate(db::Connection& connection);

} // namespace app
