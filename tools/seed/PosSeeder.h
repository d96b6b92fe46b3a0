#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace db {
class Connection;
}

// Writes a realistic POS business day into the database: the store opening, the tables, sales
// with headers, payments and sale masters, order lines with set components, cook messages,
// returns, kiosk table tags, and stations with excluded products. The demo, the tests and the
// benchmarks all build their data with it. The same options give the same rows.
namespace seed {

struct Options {
    QString businessDate;  // "yyyymmdd"
    int lines = 200;       // os_order rows to write, 10 .. 100000
    QString station;       // this kitchen PC: drinks are excluded for it
    int waitingSales = 12; // the latest sales still wait for the kitchen
    unsigned randomSeed = 20240131;
    bool emptyFirst = true; // empty every POS table before writing
    // The waiting sales carry times before the server's clock, the oldest about 36 minutes
    // ago and the newest a few minutes ago, so that a board shows a range of ages; otherwise
    // they keep the day's scheduled times (the same options then give the same rows).
    bool waitingOnServerClock = false;
};

struct Summary {
    int sales = 0;
    int lines = 0;
    int waitingSales = 0;
    int setComponents = 0;
    int returns = 0;
    int messages = 0;
    int tableTags = 0;
};

inline constexpr int minLines = 10;
inline constexpr int maxLines = 100000;

// The products that no kitchen shows (drinks) and the second station's name, for callers that
// build on the seeded day.
QStringList drinkProducts();
inline constexpr auto otherStation = "BAR-PC";

// The table that only scripts/pos-schema.sql creates: a database without it may be a POS's
// own, and nothing here writes into it.
inline constexpr auto scratchMarkerTable = "PLENVO_SCRATCH_DATABASE";

// Thrown, before anything is written, for a database without the scratch marker.
class NotScratchDatabase final : public std::runtime_error {
public:
    NotScratchDatabase();
};

[[nodiscard]] bool isScratchDatabase(db::Connection& connection);
// Throws NotScratchDatabase unless the database carries the marker.
void requireScratchDatabase(db::Connection& connection);

// Throws NotScratchDatabase for a database without the marker, std::invalid_argument for a
// line count out of range, db::DbError on a database error (the day is then rolled back as a
// whole).
Summary seedBusinessDay(db::Connection& connection, const Options& options);

// Deletes every row of the POS tables; throws NotScratchDatabase for a database without the
// marker.
void emptyPosTables(db::Connection& connection);

// Keeps a business day going as the POS terminals do during service: sales placed now, waiting
// for the kitchen, and the oldest waiting sales finished (as another station or the pass would)
// so that a board keeps moving. The demo's POS simulator drives it.
class LiveDay final {
public:
    // Throws NotScratchDatabase for a database without the marker.
    LiveDay(db::Connection& connection, Options options);
    ~LiveDay();
    LiveDay(const LiveDay&) = delete;
    LiveDay& operator=(const LiveDay&) = delete;

    // Whether the store was opened on the business day.
    [[nodiscard]] bool storeOpen();
    // One sale, prepaid or postpaid, with lines for several stations, stamped with the server's
    // clock; returns its sal_seq.
    QString placeSale();
    // Finishes the oldest waiting sales until at most keepWaiting wait; returns their sal_seq.
    QStringList finishOldest(int keepWaiting);

private:
    struct Writer;
    db::Connection& m_connection;
    std::unique_ptr<Writer> m_writer;
};

} // namespace seed
