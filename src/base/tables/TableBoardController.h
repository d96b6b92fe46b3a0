#pragma once

#include "db/ResultSet.h"
#include "pos/PosError.h"
#include "tables/TableBoardData.h"
#include "tables/TableRules.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QTimer;
class TIniInfo;

namespace platform {
class MessageSink;
}
namespace pos {
class PosGateway;
}

namespace tables {

// Where the table board reaches outside itself: the POS, the cook's boxes, Config.Ini and
// Option.ini (grid size, bands), the station and the business date, the pager (a waiting
// number, mode "1") and the clock. Without a clock the time shown is the PC's and the minutes
// are counted against the server's time read with the tags; a clock given counts both.
struct TableControllerSeams {
    pos::PosGateway* gateway = nullptr;
    platform::MessageSink* messages = nullptr;
    TIniInfo* ini = nullptr;
    QString station;
    QString businessDate;
    std::function<void(const QString& number)> callPager;
    std::function<QDateTime()> clock;
};

// The table board without its window: the tiles' tables and what the refresh read for them,
// the counts, the waiting guests, the bands, the refresh and its timers, the long press, the
// pause after a tile's dialog (DialogBusy) and the cook's actions.
//
// Every wait is an answer of the gateway: nothing here runs an event loop but the question
// boxes. While an action waits for its answer, the tiles and the waiting slots ignore presses,
// so that a press made twice acts once.
class TableBoardController final : public QObject {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 1000;
    static constexpr int longPressMs = 1000;
    static constexpr int reArmMs = 1000;

    explicit TableBoardController(TableControllerSeams seams, QObject* parent = nullptr);
    ~TableBoardController() override;
    Q_DISABLE_COPY_MOVE(TableBoardController)

    // The board on the screen: the bands, the tables, then the refresh every second. stop()
    // when it closes.
    void start();
    void stop();
    // The bands from Option.ini; a bad value is reported and its band keeps the design value.
    void loadTimeBands();
    // Reads the table list and builds the tiles anew (tablesBuilt). A failed read is reported
    // and the tiles shown stay.
    void readTables();
    // One refresh now (its answer restarts the tick).
    void refresh();
    void tick();

    // The cook's inputs. A press of an occupied tile held for longPressMs vacates it (after a
    // question); a double-click opens its orders (tableOrdersRead); a double-click on a
    // waiting slot calls the guest and, after a question, seats them.
    void pressTile(int position);
    void releaseTile();
    void longPressEnded();
    void reArmEnded();
    void vacateTable(const QString& table);
    void showTableOrders(const QString& table);
    // Ends the pause of a tile's dialog: the view calls it when the order detail closed.
    void tableOrdersClosed();
    void seatWaiting(int slot);
    // The setup or renaming dialog is open: no refresh. closed(rebuild): the bands and the tiles
    // anew when rebuild, and the refresh again.
    void settingsOpened();
    void settingsClosed(bool rebuild);
    // Paging of the tile area: the scroll position to go to, or nullopt when it stays.
    [[nodiscard]] static std::optional<int> pageDown(int position, int scrollRange);
    [[nodiscard]] static std::optional<int> pageUp(int position);

    // What the board shows.
    [[nodiscard]] const QList<TableRow>& tables() const { return m_tables; }
    [[nodiscard]] const TableGeometry& geometry() const { return m_geometry; }
    [[nodiscard]] const TimeBands& bands() const { return m_bands; }
    // The state of the tile at position 1.. (vacant when the position has none yet).
    [[nodiscard]] TableState tableState(int position) const;
    // Counted over the tiles shown.
    [[nodiscard]] int tableCount() const { return static_cast<int>(m_tables.size()); }
    [[nodiscard]] int usedCount() const { return m_usedCount; }
    [[nodiscard]] int emptyCount() const { return tableCount() - m_usedCount; }
    [[nodiscard]] const QStringList& waiting() const { return m_waiting; }
    [[nodiscard]] const std::array<int, 4>& bandCounts() const { return m_bandCounts; }
    // The band whose colours tile n shows, as the last refresh chose it.
    [[nodiscard]] BandChoice bandOf(int position) const;
    [[nodiscard]] int dialogBusy() const { return m_dialogBusy; }
    [[nodiscard]] const QString& pressedTable() const { return m_pressedTable; }
    [[nodiscard]] bool refreshPending() const { return m_refreshPending; }
    [[nodiscard]] bool actionRunning() const { return m_actionRunning; }
    [[nodiscard]] QTimer* refreshTimer() const { return m_refreshTimer; }
    [[nodiscard]] QTimer* longPressTimer() const { return m_longPressTimer; }
    [[nodiscard]] QTimer* reArmTimer() const { return m_reArmTimer; }

Q_SIGNALS:
    void timeShown(const QString& text);
    void bandsLoaded();
    // The tiles are to be built anew for tables() with geometry().
    void tablesBuilt();
    // A refresh answered: the tiles, counts and waiting slots show it.
    void boardShown();
    // The orders of a table were read: the view shows the detail, then calls tableOrdersClosed.
    void tableOrdersRead(const QString& table, const db::ResultSet& rows);

private:
    void refreshEnded(quint64 generation, pos::Answer<TableBoardRead> answer);
    // An answer for this board: dropped when the board was closed, and deleted, before it came
    // (the gateway and its connection belong to the order board and outlive it).
    template <typename Handle> auto whileOpen(Handle handle) {
        return
            [self = QPointer<TableBoardController>(this), handle = std::move(handle)](auto answer) {
                if (self)
                    handle(std::move(answer));
            };
    }
    void restartTick();
    // A tile's dialog or question: the tiles rest until reArmMs after it ends.
    void beginTileDialog();
    void endTileDialog();
    void beginAction();
    void endAction();
    [[nodiscard]] QString now() const;

    TableControllerSeams m_seams;
    QTimer* m_refreshTimer;
    QTimer* m_longPressTimer;
    QTimer* m_reArmTimer;
    TimeBands m_bands{};
    TableGeometry m_geometry;
    QList<TableRow> m_tables;
    QList<TableState> m_states;
    QList<BandChoice> m_bandChoices;
    QStringList m_waiting;
    int m_usedCount = 0;
    std::array<int, 4> m_bandCounts{};
    int m_dialogBusy = 0;
    QString m_pressedTable;
    quint64 m_generation = 0;
    bool m_running = false;
    bool m_refreshPending = false;
    bool m_refreshFailing = false;
    bool m_settingsOpen = false;
    bool m_tileDialogOpen = false; // DialogBusy stays 2 until reArmMs after it closed
    bool m_actionRunning = false;
};

} // namespace tables
