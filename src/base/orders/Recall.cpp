#include "orders/Recall.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>

#include <algorithm>

#include <utility>

namespace orders {

namespace {

using statements::HistoryGroup;

QString text(const db::ResultSet& rows, qsizetype row, QStringView field) {
    return rows.field(row, field).toString();
}

// Thrown inside the recall's transaction: it rolls back and the recall is refused.
struct Refused {
    RecallRefusal why;
};

void expect(qint64 changed, qint64 wanted) {
    if (changed != wanted)
        throw Refused{RecallRefusal::Changed};
}

bool sameGroup(const HistoryChange& a, const HistoryChange& b) {
    return a.setComponent == b.setComponent && a.group == b.group;
}

// Whether the row belongs to the group; a group without Pos_No (a journal entry of the
// previous form) holds the rows of every terminal.
bool inGroup(const HistoryChange& row, const HistoryChange& group) {
    if (!group.group.posNo) {
        HistoryChange named = group;
        named.group.posNo = row.group.posNo;
        return sameGroup(row, named);
    }
    return sameGroup(row, group);
}

// The state of a history row that a stamp changes.
using Stamp = std::pair<QString, QString>; // K_Upd_Dt, Send_Yn

Stamp stampOf(const HistoryChange& row) {
    return {row.kUpdDtBefore, row.sendYnBefore};
}

// The distinct groups of the rows, in their first order.
QList<HistoryChange> groupsOf(const QList<HistoryChange>& rows) {
    QList<HistoryChange> groups;
    for (const HistoryChange& row : rows) {
        if (std::none_of(groups.cbegin(), groups.cend(),
                         [&](const HistoryChange& g) { return sameGroup(g, row); }))
            groups.append(row);
    }
    return groups;
}

// The stamps of the rows of the group, sorted: a multiset.
QList<Stamp> stampsIn(const QList<HistoryChange>& rows, const HistoryChange& group) {
    QList<Stamp> stamps;
    for (const HistoryChange& row : rows) {
        if (inGroup(row, group))
            stamps.append(stampOf(row));
    }
    std::sort(stamps.begin(), stamps.end());
    return stamps;
}

// Adds the change, or its rows to an equal one already there.
void addRows(QList<HistoryChange>& changes, const HistoryChange& change) {
    for (HistoryChange& known : changes) {
        if (sameGroup(known, change) && known.stamped == change.stamped &&
            stampOf(known) == stampOf(change)) {
            known.rows += change.rows;
            return;
        }
    }
    changes.append(change);
}

using LineKey = std::pair<QString, QString>; // tbl_sal_seq, seq_no

QList<LineKey> lineKeys(const QList<LineBefore>& lines) {
    QList<LineKey> keys;
    for (const LineBefore& line : lines)
        keys.append({line.tblSalSeq, line.seqNo});
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Runs a restoring write for each value before of rows that look alike now: each value for
// its own number of rows, the last one for all that are left, so that a row more or less than
// the completion left shows in the count.
template <typename Write>
void restoreEach(const QList<std::pair<QString, int>>& valuesAndRows, const Write& write) {
    for (qsizetype i = 0; i < valuesAndRows.size(); ++i) {
        const auto& [value, rows] = valuesAndRows.at(i);
        const bool last = i + 1 == valuesAndRows.size();
        expect(write(i, last ? std::nullopt : std::optional<int>(rows)), rows);
    }
}

} // namespace

// ---- the journal

QByteArray journalLine(const CompletionJournal& entry) {
    QJsonArray lines;
    for (const LineBefore& line : entry.lines)
        lines.append(QJsonArray{line.tblSalSeq, line.seqNo, line.billNo});
    QJsonArray groups;
    for (const HistoryChange& change : entry.history) {
        const HistoryGroup& g = change.group;
        groups.append(QJsonArray{change.setComponent, g.tblSalSeq,
                                 g.posNo ? QJsonValue(*g.posNo) : QJsonValue(), g.seqNo, g.clickNo,
                                 g.kpcName, g.kRegDt, change.rows, change.stamped,
                                 change.kUpdDtBefore, change.sendYnBefore});
    }
    const QJsonObject object{
        {QStringLiteral("station"), entry.station},      {QStringLiteral("sal_ymd"), entry.salYmd},
        {QStringLiteral("sal_seq"), entry.salSeq},       {QStringLiteral("at"), entry.at},
        {QStringLiteral("buff_sw"), entry.buffSwBefore}, {QStringLiteral("lines"), lines},
        {QStringLiteral("history_groups"), groups}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<CompletionJournal> parseJournalLine(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto field = [&](const char* name) -> std::optional<QString> {
        const QJsonValue value = object.value(QLatin1StringView(name));
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    CompletionJournal entry;
    const auto station = field("station");
    const auto salYmd = field("sal_ymd");
    const auto salSeq = field("sal_seq");
    const auto at = field("at");
    const auto buffSw = field("buff_sw");
    if (!station || !salYmd || !salSeq || !at || !buffSw || salSeq->isEmpty() || at->isEmpty())
        return std::nullopt;
    entry.station = *station;
    entry.salYmd = *salYmd;
    entry.salSeq = *salSeq;
    entry.at = *at;
    entry.buffSwBefore = *buffSw;
    for (const QJsonValue& value : object.value(u"lines").toArray()) {
        const QJsonArray line = value.toArray();
        if (line.size() != 3)
            return std::nullopt;
        entry.lines.append({line[0].toString(), line[1].toString(), line[2].toString()});
    }
    for (const QJsonValue& value : object.value(u"history_groups").toArray()) {
        const QJsonArray row = value.toArray();
        if (row.size() != 11 || row[7].toInt() < 1)
            return std::nullopt;
        entry.history.append(
            {.setComponent = row[0].toBool(),
             .group = {.tblSalSeq = row[1].toString(),
                       .posNo = row[2].isString() ? std::optional<QString>(row[2].toString())
                                                  : std::nullopt,
                       .seqNo = row[3].toString(),
                       .clickNo = row[4].toString(),
                       .kpcName = row[5].toString(),
                       .kRegDt = row[6].toString()},
             .rows = row[7].toInt(),
             .stamped = row[8].toBool(),
             .kUpdDtBefore = row[9].toString(),
             .sendYnBefore = row[10].toString()});
    }
    // An entry of the previous form: one row each, named by its line number. A main line's
    // row is counted in its group of batch, station and time; a component keeps its line and
    // click. Neither named the terminal.
    for (const QJsonValue& value : object.value(u"history").toArray()) {
        const QJsonArray row = value.toArray();
        if (row.size() != 9)
            return std::nullopt;
        const bool set = row[0].toBool();
        addRows(entry.history, {.setComponent = set,
                                .group = {.tblSalSeq = row[1].toString(),
                                          .posNo = std::nullopt,
                                          .seqNo = set ? row[2].toString() : QString(),
                                          .clickNo = set ? row[3].toString() : QString(),
                                          .kpcName = row[4].toString(),
                                          .kRegDt = row[5].toString()},
                                .rows = 1,
                                .stamped = row[6].toBool(),
                                .kUpdDtBefore = row[7].toString(),
                                .sendYnBefore = row[8].toString()});
    }
    return entry;
}

RecallJournal::RecallJournal(QString path)
    : m_path(std::move(path)) {}

bool RecallJournal::append(const CompletionJournal& entry) {
    const QMutexLocker locked(&m_lock);
    QFile file(m_path);
    if (!file.open(QIODevice::Append))
        return false;
    const QByteArray line = journalLine(entry);
    return file.write(line) == line.size() && file.flush();
}

bool RecallJournal::rewrite(const QList<CompletionJournal>& entries) {
    const QMutexLocker locked(&m_lock);
    if (entries.isEmpty())
        return !QFile::exists(m_path) || QFile::remove(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const CompletionJournal& entry : entries)
        file.write(journalLine(entry));
    return file.commit();
}

QList<CompletionJournal> RecallJournal::read() const {
    const QMutexLocker locked(&m_lock);
    QFile file(m_path);
    QList<CompletionJournal> entries;
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    // A small file: a board keeps at most a few completions' worth.
    constexpr qint64 largest = 1 << 20;
    for (const QByteArray& line : file.read(largest).split('\n')) {
        if (const std::optional<CompletionJournal> entry = parseJournalLine(line))
            entries.append(*entry);
    }
    return entries;
}

// ---- what a completion changed

SaleSnapshot readSale(db::Connection& connection, const QString& salYmd, const QString& salSeq) {
    SaleSnapshot snapshot;
    // The POS may delete a header and leave its lines: the sale is then no longer there.
    const db::ResultSet header = connection.query(statements::saleHeader(salYmd, salSeq));
    if (!header.isEmpty())
        snapshot.buffSw = text(header, 0, u"buff_sw");
    const db::ResultSet lines = connection.query(statements::saleLines(salYmd, salSeq));
    for (qsizetype r = 0; r < lines.rowCount(); ++r)
        snapshot.lines.append({text(lines, r, u"tbl_sal_seq"), text(lines, r, u"seq_no"),
                               text(lines, r, u"bill_no")});
    for (const bool set : {false, true}) {
        const db::ResultSet rows = connection.query(statements::saleHistory(set, salYmd, salSeq));
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            snapshot.history.append({.setComponent = set,
                                     .group = {.tblSalSeq = text(rows, r, u"tbl_sal_seq"),
                                               .posNo = text(rows, r, u"pos_no"),
                                               .seqNo = text(rows, r, u"seq_no"),
                                               .clickNo = text(rows, r, u"click_no"),
                                               .kpcName = text(rows, r, u"kpc_name"),
                                               .kRegDt = text(rows, r, u"k_reg_dt")},
                                     .rows = 1,
                                     .stamped = false,
                                     .kUpdDtBefore = text(rows, r, u"k_upd_dt"),
                                     .sendYnBefore = text(rows, r, u"send_yn")});
    }
    return snapshot;
}

// A group that was not there before holds the rows the completion wrote (when they carry its
// station and time); a group whose stamps changed held the rows it stamped, each stamp before
// counted on its own.
CompletionJournal journalOf(const SaleSnapshot& before, const SaleSnapshot& after,
                            const QString& station, const QString& salYmd, const QString& salSeq,
                            const QString& at) {
    CompletionJournal entry{.station = station,
                            .salYmd = salYmd,
                            .salSeq = salSeq,
                            .at = at,
                            .buffSwBefore = before.buffSw.value_or(QString()),
                            .lines = before.lines,
                            .history = {}};
    for (const HistoryChange& group : groupsOf(after.history)) {
        const QList<Stamp> was = stampsIn(before.history, group);
        const QList<Stamp> now = stampsIn(after.history, group);
        if (was.isEmpty()) {
            if (group.group.kpcName == station && group.group.kRegDt == at)
                entry.history.append({.setComponent = group.setComponent,
                                      .group = group.group,
                                      .rows = static_cast<int>(now.size()),
                                      .stamped = false,
                                      .kUpdDtBefore = {},
                                      .sendYnBefore = {}});
            continue;
        }
        if (was == now)
            continue;
        for (const Stamp& stamp : was)
            addRows(entry.history, {.setComponent = group.setComponent,
                                    .group = group.group,
                                    .rows = 1,
                                    .stamped = true,
                                    .kUpdDtBefore = stamp.first,
                                    .sendYnBefore = stamp.second});
    }
    return entry;
}

// ---- the recall

namespace {

// Refuses unless the POS holds exactly what the completion left: the order closed, its lines
// (as a multiset: a POS without a key on its lines may hold two alike) completed, and in each
// history group the completion's rows, as many as it left, stamped as it left them and not
// sent on.
void expectWhatTheCompletionLeft(const SaleSnapshot& now, const CompletionJournal& entry) {
    if (!now.buffSw)
        throw Refused{RecallRefusal::Gone};
    for (const HistoryChange& group : groupsOf(entry.history)) {
        int rows = 0;
        for (const HistoryChange& change : entry.history) {
            if (sameGroup(change, group))
                rows += change.rows;
        }
        const QString stampLeft = group.stamped ? entry.at : QString();
        const QList<Stamp> found = stampsIn(now.history, group);
        for (const Stamp& stamp : found) {
            if (stamp.second != u"N")
                throw Refused{RecallRefusal::SentOn};
            if (stamp.first != stampLeft)
                throw Refused{RecallRefusal::Changed};
        }
        if (found.size() != rows)
            throw Refused{RecallRefusal::Changed};
    }
    if (*now.buffSw != u"2" || lineKeys(now.lines) != lineKeys(entry.lines) ||
        std::any_of(now.lines.cbegin(), now.lines.cend(),
                    [](const LineBefore& line) { return line.billNo != u"4"; }))
        throw Refused{RecallRefusal::Changed};
}

} // namespace

RecallResult recallCompletion(db::Connection& connection, const CompletionJournal& entry) {
    RecallResult result;
    try {
        db::inWriteTransaction(connection, [&] {
            expectWhatTheCompletionLeft(readSale(connection, entry.salYmd, entry.salSeq), entry);
            // Every write names what the completion left and expects its count: a row changed
            // meanwhile fails it.
            expect(connection.execute(
                       statements::reopenOrder(entry.salYmd, entry.salSeq, entry.buffSwBefore)),
                   1);
            // The lines alike (same batch and line number), with each bill_no they held.
            QList<LineKey> keys = lineKeys(entry.lines);
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            for (const LineKey& key : keys) {
                QList<std::pair<QString, int>> before;
                for (const LineBefore& line : entry.lines) {
                    if (LineKey{line.tblSalSeq, line.seqNo} != key)
                        continue;
                    const auto known =
                        std::find_if(before.begin(), before.end(),
                                     [&](const auto& b) { return b.first == line.billNo; });
                    if (known != before.end())
                        ++known->second;
                    else
                        before.append({line.billNo, 1});
                }
                restoreEach(before, [&](qsizetype i, std::optional<int> rows) {
                    return connection.execute(statements::restoreLines(entry.salYmd, entry.salSeq,
                                                                       key.first, key.second,
                                                                       before.at(i).first, rows));
                });
            }
            for (const HistoryChange& group : groupsOf(entry.history)) {
                QList<HistoryChange> changes;
                QList<std::pair<QString, int>> rows;
                for (const HistoryChange& change : entry.history) {
                    if (sameGroup(change, group)) {
                        changes.append(change);
                        rows.append({change.kUpdDtBefore, change.rows});
                    }
                }
                restoreEach(rows, [&](qsizetype i, std::optional<int> first) {
                    const HistoryChange& change = changes.at(i);
                    if (!change.stamped)
                        return connection.execute(statements::deleteHistoryRows(
                            change.setComponent, entry.salYmd, entry.salSeq, change.group));
                    return connection.execute(statements::unstampHistoryRows(
                        change.setComponent, entry.salYmd, entry.salSeq, change.group, entry.at,
                        change.kUpdDtBefore, change.sendYnBefore, first));
                });
            }
        });
    } catch (const Refused& refused) {
        result.refusal = refused.why;
    } catch (const db::DbError& error) {
        result.error = error.message();
    }
    return result;
}

} // namespace orders
