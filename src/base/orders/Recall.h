#pragma once

#include "orders/OrderStatements.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// Taking back a completion made by mistake. A completion keeps what it changed (keys and the
// values before) in a journal; the recall puts those values back in one transaction, after
// checking that the POS still holds exactly what the completion left.
namespace orders {

// A group of history rows that the completion wrote (all of the group's rows) or stamped (the
// group's rows that held this stamp and Send_Yn before).
struct HistoryChange {
    bool setComponent = false;
    statements::HistoryGroup group;
    int rows = 1;
    // Rows the completion stamped: their stamp and Send_Yn before. Empty for rows it wrote.
    bool stamped = false;
    QString kUpdDtBefore;
    QString sendYnBefore;
    friend bool operator==(const HistoryChange&, const HistoryChange&) = default;
};

struct LineBefore {
    QString tblSalSeq;
    QString seqNo;
    QString billNo;
    friend bool operator==(const LineBefore&, const LineBefore&) = default;
};

// One completion of this station: the sale, its one time (K_Reg_Dt of the rows it wrote,
// K_Upd_Dt of those it stamped) and what it changed.
struct CompletionJournal {
    QString station; // as written into KPC_Name
    QString salYmd;
    QString salSeq;
    QString at; // "yyyy-MM-dd HH:mm:ss", the server's clock
    QString buffSwBefore;
    QList<LineBefore> lines;
    QList<HistoryChange> history;
    friend bool operator==(const CompletionJournal&, const CompletionJournal&) = default;
};

// One line of the journal file and back; nullopt for a line that is not a whole entry. An entry
// written before the history was named in groups (its rows by line number, without Pos_No) is
// read as groups of the same batch, station and time, without Pos_No, with their row counts:
// the recall of such an entry checks and puts back the same rows.
[[nodiscard]] QByteArray journalLine(const CompletionJournal& entry);
[[nodiscard]] std::optional<CompletionJournal> parseJournalLine(const QByteArray& line);

// The journal file beside Config.Ini ("Recall.jnl"): one line per completion. The completion
// appends on the database thread before it commits; the board rewrites it when entries leave
// the recall window. One lock keeps the two apart.
class RecallJournal final {
public:
    explicit RecallJournal(QString path);
    Q_DISABLE_COPY_MOVE(RecallJournal)

    [[nodiscard]] bool append(const CompletionJournal& entry);
    // The file holds exactly these entries; an empty list removes it.
    bool rewrite(const QList<CompletionJournal>& entries);
    [[nodiscard]] QList<CompletionJournal> read() const;
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    QString m_path;
    mutable QMutex m_lock;
};

// What a recall found.
enum class RecallRefusal {
    None,
    Changed, // the POS changed the order, a line or a history row since the completion
    SentOn,  // a history row of the completion has been sent on
    Gone,    // the sale's header is no longer there (deleted in the POS)
};

struct RecallResult {
    RecallRefusal refusal = RecallRefusal::None;
    std::optional<QString> error; // the database's failure; nothing was written
};

// Puts back what the completion changed, in one transaction, or nothing.
[[nodiscard]] RecallResult recallCompletion(db::Connection& connection,
                                            const CompletionJournal& entry);

// Inside the completion's transaction: what the sale holds now, and what changed since `before`
// (read by readBefore), as the journal of the completion at `at`.
struct SaleSnapshot {
    std::optional<QString> buffSw; // none when the sale's header is gone
    QList<LineBefore> lines;
    // Every row (rows 1), with its stamp and Send_Yn now in kUpdDtBefore and sendYnBefore.
    QList<HistoryChange> history;
};
[[nodiscard]] SaleSnapshot readSale(db::Connection& connection, const QString& salYmd,
                                    const QString& salSeq);
[[nodiscard]] CompletionJournal journalOf(const SaleSnapshot& before, const SaleSnapshot& after,
                                          const QString& station, const QString& salYmd,
                                          const QString& salSeq, const QString& at);

} // namespace orders
