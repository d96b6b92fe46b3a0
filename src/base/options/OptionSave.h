#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace db {
class Connection;
}

namespace options {

// One row of the options window: an option as the cook sees and edits it.
struct TKitchenOp {
    QString Idx; // the option number, "100" to "104"
    QString Caption;
    int Kind = 0; // 0 check box, 1 with a number, 2 with the printer's settings button
    bool Checked = false;
    qint32 IntValue = 0;
    QString StrValue{};
    bool Changed = false; // touched since the last successful save
};

// What a save writes: every touched option is deleted, and written again when it is ticked.
// Untouched options are left as they are, so that another station's edits and the server's
// time stamps of unchanged rows survive.
struct OptionSavePlan {
    QStringList deleted;       // option numbers
    QList<TKitchenOp> written; // ticked touched rows with their values
    [[nodiscard]] bool isEmpty() const { return deleted.isEmpty(); }
};

[[nodiscard]] OptionSavePlan planOptionSave(std::span<const TKitchenOp> rows);

// Carries out the plan in one transaction: all of it, or on failure nothing (rolled back).
// Returns the database's message when it failed. An empty plan runs no statement.
[[nodiscard]] std::optional<QString>
writeOptionSave(db::Connection& connection, const QString& stationName, const OptionSavePlan& plan);

} // namespace options
