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

#include <utility>

namespace orders {

namespace {

using statements::HistoryRowKey;

bool sameRow(const HistoryRowKey& a, const HistoryRowKey& b) {
    return a.tblSalSeq == b.tblSalSeq && a.seqNo == b.seqNo && a.clickNo == b.clickNo &&
           a.kpcName == b.kpcName && a.kRegDt == b.kRegDt;
}

QString text(const db::ResultSet& rows, qsizetype row, QStringView field) {
    return rows.field(row, field).toString();
}

// Thrown inside the recall's transaction: it rolls back and the recall is refused.
struct Refused {
    RecallRefusal why;
};

void expectOne(qint64 changed) {
    if (changed != 1)
        throw Refused{RecallRefusal::Changed};
}

} // namespace

// ---- the journal

QByteArray journalLine(const CompletionJournal& entry) {
    QJsonArray lines;
    for (const LineBefore& line : entry.lines)
        lines.append(QJsonArray{line.tblSalSeq, line.seqNo, line.billNo});
    QJsonArray history;
    for (const HistoryChange& change : entry.history)
        history.append(QJsonArray{change.setComponent, change.row.tblSalSeq, change.row.seqNo,
                                  change.row.clickNo, change.row.kpcName, change.row.kRegDt,
                                  change.stamped, change.kUpdDtBefore, change.sendYnBefore});
    const QJsonObject object{{QStringLiteral("station"), entry.station},
                             {QStringLiteral("sal_ymd"), entry.salYmd},
                             {QStringLiteral("sal_seq"), entry.salSeq},
                             {QStringLiteral("at"), entry.at},
                             {QStringLiteral("buff_sw"), entry.buffSwBefore},
                             {QStringLiteral("lines"), lines},
                             {QStringLiteral("history"), history}};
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
    for (const QJsonValue& value : object.value(u"history").toArray()) {
        const QJsonArray row = value.toArray();
        if (row.size() != 9)
            return std::nullopt;
        entry.history.append({.setComponent = row[0].toBool(),
                              .row = {row[1].toString(), row[2].toString(), row[3].toString(),
                                      row[4].toString(), row[5].toString()},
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
            snapshot.history.append(
                {.setComponent = set,
                 .row = {text(rows, r, u"tbl_sal_seq"), text(rows, r, u"seq_no"),
                         text(rows, r, u"click_no"), text(rows, r, u"kpc_name"),
                         text(rows, r, u"k_reg_dt")},
                 .stamped = false,
                 .kUpdDtBefore = text(rows, r, u"k_upd_dt"),
                 .sendYnBefore = text(rows, r, u"send_yn")});
    }
    return snapshot;
}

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
    QList<bool> used(before.history.size(), false);
    for (const HistoryChange& now : after.history) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < before.history.size(); ++i) {
            const HistoryChange& was = before.history.at(i);
            if (!used.at(i) && was.setComponent == now.setComponent && sameRow(was.row, now.row)) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            // A row the completion wrote.
            if (now.row.kpcName == station && now.row.kRegDt == at)
                entry.history.append({.setComponent = now.setComponent,
                                      .row = now.row,
                                      .stamped = false,
                                      .kUpdDtBefore = {},
                                      .sendYnBefore = {}});
            continue;
        }
        used[found] = true;
        const HistoryChange& was = before.history.at(found);
        if (was.kUpdDtBefore != now.kUpdDtBefore || was.sendYnBefore != now.sendYnBefore)
            entry.history.append({.setComponent = now.setComponent,
                                  .row = now.row,
                                  .stamped = true,
                                  .kUpdDtBefore = was.kUpdDtBefore,
                                  .sendYnBefore = was.sendYnBefore});
    }
    return entry;
}

// ---- the recall

RecallResult recallCompletion(db::Connection& connection, const CompletionJournal& entry) {
    RecallResult result;
    try {
        db::inWriteTransaction(connection, [&] {
            const SaleSnapshot now = readSale(connection, entry.salYmd, entry.salSeq);
            if (!now.buffSw)
                throw Refused{RecallRefusal::Gone};
            // Each row of the completion as it left it: sent on, or changed since.
            for (const HistoryChange& change : entry.history) {
                const HistoryChange* current = nullptr;
                for (const HistoryChange& row : now.history) {
                    if (row.setComponent == change.setComponent && sameRow(row.row, change.row)) {
                        current = &row;
                        break;
                    }
                }
                if (!current)
                    throw Refused{RecallRefusal::Changed};
                if (current->sendYnBefore != u"N")
                    throw Refused{RecallRefusal::SentOn};
                if (current->kUpdDtBefore != (change.stamped ? entry.at : QString()))
                    throw Refused{RecallRefusal::Changed};
            }
            if (*now.buffSw != u"2" || now.lines.size() != entry.lines.size())
                throw Refused{RecallRefusal::Changed};
            for (qsizetype i = 0; i < now.lines.size(); ++i) {
                const LineBefore& line = now.lines.at(i);
                if (line.billNo != u"4" || line.tblSalSeq != entry.lines.at(i).tblSalSeq ||
                    line.seqNo != entry.lines.at(i).seqNo)
                    throw Refused{RecallRefusal::Changed};
            }
            // Every write names what the completion left: a row changed meanwhile fails it.
            expectOne(connection.execute(
                statements::reopenOrder(entry.salYmd, entry.salSeq, entry.buffSwBefore)));
            for (const LineBefore& line : entry.lines)
                expectOne(connection.execute(statements::restoreLine(
                    entry.salYmd, entry.salSeq, line.tblSalSeq, line.seqNo, line.billNo)));
            for (const HistoryChange& change : entry.history) {
                if (change.stamped)
                    expectOne(connection.execute(statements::unstampHistoryRow(
                        change.setComponent, entry.salYmd, entry.salSeq, change.row, entry.at,
                        change.kUpdDtBefore, change.sendYnBefore)));
                else
                    expectOne(connection.execute(statements::deleteHistoryRow(
                        change.setComponent, entry.salYmd, entry.salSeq, change.row)));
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
