/*
 * Drives the table board: it reads the table list, refreshes every tile's state through the
 * gateway about once a second, and counts occupied tables per time band. It also handles the
 * cook's long presses, vacating a table, seating a waiting guest and the table-orders dialog. Each
 * answer is checked against m_generation, so an answer asked for an older table list is dropped.
 * tick stops the refresh timer, and restartTick starts it again only after a refresh ends and
 * while no dialog, settings window or action holds it. m_dialogBusy and the re-arm timer block
 * presses for a while after a tile dialog closes.
 */
#include "tables/TableBoardController.h"

#include "platform/MessageSink.h"
#include "pos/PosGateway.h"
#include "tables/TableGridConfig.h"
#include "tables/TableTexts.h"
#include "tables/TimeBandsConfig.h"

#include <QTimer>

#include <utility>

namespace tables {

namespace {

QTimer* makeTimer(QObject* owner, const char* name, int intervalMs) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(intervalMs);
    return timer;
}

constexpr QStringView timeFormat = u"yyyy-MM-dd HH:mm:ss";

} // namespace

TableBoardController::TableBoardController(TableControllerSeams seams, QObject* parent)
    : QObject(parent)
    , m_seams(std::move(seams))
    , m_refreshTimer(makeTimer(this, "Timer1", refreshIntervalMs))
    , m_longPressTimer(makeTimer(this, "Timer2", longPressMs))
    , m_reArmTimer(makeTimer(this, "Timer3", reArmMs)) {
    connect(m_refreshTimer, &QTimer::timeout, this, &TableBoardController::tick);
    connect(m_longPressTimer, &QTimer::timeout, this, &TableBoardController::longPressEnded);
    connect(m_reArmTimer, &QTimer::timeout, this, &TableBoardController::reArmEnded);
}

TableBoardController::~TableBoardController() = default;

// When set, the clock seam replaces the system time, so the shown time can be fixed.
QString TableBoardController::now() const {
    return (m_seams.clock ? m_seams.clock() : QDateTime::currentDateTime()).toString(timeFormat);
}

void TableBoardController::start() {
    m_running = true;
    // The bands load before the table read and the first tick, so the first refresh's chooseBand
    // already has them.
    loadTimeBands();
    readTables();
    m_refreshTimer->start();
}

void TableBoardController::stop() {
    m_running = false;
    m_refreshTimer->stop();
    m_longPressTimer->stop();
    m_reArmTimer->stop();
}

void TableBoardController::loadTimeBands() {
    // read.bands replaces both the shared program bands and this controller's copy, even when
    // read.error is set.
    const TimeBandsRead read = LoadTimeBands(*m_seams.ini, programTimeBands());
    programTimeBands() = read.bands;
    m_bands = read.bands;
    Q_EMIT bandsLoaded();
    if (read.error)
        m_seams.messages->tell(platform::MessageIcon::Error, texts::bandsFailed + *read.error);
}

// ---- the tiles and the refresh

void TableBoardController::readTables() {
    // A refresh still out was asked for the tiles about to change.
    const quint64 generation = ++m_generation;
    // Every readTables call bumps the generation, so only the answer to the latest call is
    // applied.
    m_seams.gateway->readTableList(
        whileOpen([this, generation](pos::Answer<QList<TableRow>> answer) {
            // A newer readTables call was made after this one; its answer will rebuild the tiles.
            if (generation != m_generation)
                return;
            if (answer.error) {
                // The tiles shown stay with their own tables: the counts stay true to them.
                m_seams.messages->tell(platform::MessageIcon::Error,
                                       answer.error->shownAs(texts::tableReadFailed));
                return;
            }
            // The second bump drops refreshes asked with the old list. Example: readTables makes
            // the generation 5, a refresh goes out at 5, and this answer raises it to 6, so that
            // refresh's answer is ignored in refreshEnded.
            ++m_generation;
            m_tables = std::move(answer.value);
            // States and band choices are sized to the new list with default values, so every tile
            // reads as unoccupied until the next refresh fills it.
            m_states = QList<TableState>(m_tables.size());
            m_bandChoices = QList<BandChoice>(m_tables.size());
            m_usedCount = 0;
            m_bandCounts = {};
            m_geometry = TableGeometry{};
            // With no tables, the grid is not read and the geometry stays at its default.
            if (!m_tables.isEmpty()) {
                const TableGrid grid = ReadTableGrid(*m_seams.ini);
                if (grid.error)
                    m_seams.messages->tell(platform::MessageIcon::Error,
                                           texts::gridFailed + *grid.error);
                m_geometry = tableGeometry(grid.cols, grid.rows, tableCount());
            }
            Q_EMIT tablesBuilt();
        }));
}

void TableBoardController::tick() {
    // The timer stays stopped while the refresh is out; refreshEnded restarts it through
    // restartTick.
    m_refreshTimer->stop();
    Q_EMIT timeShown(u"[ " + now() + u" ]");
    refresh();
}

void TableBoardController::refresh() {
    // Only one refresh is out at a time; a second call returns while one is pending.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QStringList numbers;
    for (const TableRow& row : std::as_const(m_tables))
        numbers.append(row.tblNo);
    const TableRefreshRequest request{m_seams.businessDate, m_seams.station, numbers,
                                      m_geometry.lineChars, m_geometry.lineLimit};
    m_seams.gateway->readTableBoard(
        request, whileOpen([this, generation = m_generation](pos::Answer<TableBoardRead> answer) {
            refreshEnded(generation, std::move(answer));
        }));
}

void TableBoardController::refreshEnded(quint64 generation, pos::Answer<TableBoardRead> answer) {
    // The pending flag is cleared and restartTick runs on every path, including stale and failed
    // answers, so the ticks never stop for those.
    m_refreshPending = false;
    if (generation == m_generation) {
        if (answer.error) {
            // One box per outage: the next ticks try again without another box.
            if (!m_refreshFailing)
                m_seams.messages->tell(platform::MessageIcon::Error,
                                       answer.error->shownAs(texts::tableInfoFailed));
            m_refreshFailing = true;
        } else {
            m_refreshFailing = false;
            // With a clock seam the board uses the local time; otherwise it uses the server's
            // time.
            const QString at = m_seams.clock ? now() : answer.value.serverNow;
            const TableRefreshResult result =
                composeBoard(answer.value, m_geometry.lineChars, m_geometry.lineLimit, at);
            m_bandCounts = {};
            m_usedCount = 0;
            for (qsizetype i = 0; i < m_states.size(); ++i) {
                // value(i) gives a default, unoccupied state when the result has fewer tables than
                // the tiles.
                const TableState state = result.tables.value(i);
                m_states[i] = state;
                m_bandChoices[i] = {};
                if (!state.occupied)
                    continue;
                ++m_usedCount;
                m_bandChoices[i] = chooseBand(state.minutes, m_bands);
                // Band 0 means no band. Band n counts in slot n-1; for example, band 2 increments
                // m_bandCounts[1].
                if (const int band = m_bandChoices[i].band; band > 0)
                    ++m_bandCounts[static_cast<std::size_t>(band - 1)];
            }
            m_waiting = result.waiting;
            Q_EMIT boardShown();
        }
    }
    restartTick();
}

// The tick comes a second after the last refresh ended, unless a dialog, a question or an
// action holds it.
void TableBoardController::restartTick() {
    if (m_running && !m_tileDialogOpen && !m_settingsOpen && !m_actionRunning)
        m_refreshTimer->start();
}

TableState TableBoardController::tableState(int position) const {
    // Positions start at 1; an out-of-range position returns a default state.
    return m_states.value(position - 1);
}

BandChoice TableBoardController::bandOf(int position) const {
    return m_bandChoices.value(position - 1);
}

std::optional<int> TableBoardController::pageDown(int position, int scrollRange) {
    return nextPage(position, scrollRange);
}

std::optional<int> TableBoardController::pageUp(int position) {
    return previousPage(position);
}

// ---- the cook's inputs

void TableBoardController::beginTileDialog() {
    // 2 blocks presses and table orders until reArmEnded resets the value to 0. That happens one
    // re-arm interval after endTileDialog.
    m_dialogBusy = 2;
    m_tileDialogOpen = true;
    m_pressedTable.clear();
    // A press that began before the dialog cannot turn into a vacate.
    m_longPressTimer->stop();
    m_reArmTimer->stop();
    m_refreshTimer->stop();
}

void TableBoardController::endTileDialog() {
    m_tileDialogOpen = false;
    // Presses stay blocked until the re-arm timer ends, even though the dialog is closed.
    m_reArmTimer->start();
    restartTick();
}

void TableBoardController::beginAction() {
    m_actionRunning = true;
    m_refreshTimer->stop();
}

void TableBoardController::endAction() {
    // The tick is not restarted here; each caller follows with refresh(), whose end restarts it.
    m_actionRunning = false;
}

void TableBoardController::pressTile(int position) {
    // Only an occupied tile starts a long press, and its table number is kept in case the tile
    // changes before the timer ends.
    if (m_dialogBusy == 2 || m_actionRunning || !tableState(position).occupied)
        return;
    m_pressedTable = m_tables.value(position - 1).tblNo;
    m_longPressTimer->start();
}

void TableBoardController::releaseTile() {
    m_pressedTable.clear();
    m_longPressTimer->stop();
}

void TableBoardController::longPressEnded() {
    m_longPressTimer->stop();
    if (m_dialogBusy != 2 && !m_actionRunning && !m_pressedTable.isEmpty())
        vacateTable(QString(m_pressedTable)); // a copy: vacating clears the pressed table
}

void TableBoardController::reArmEnded() {
    m_reArmTimer->stop();
    m_dialogBusy = 0;
}

void TableBoardController::vacateTable(const QString& table) {
    if (m_actionRunning)
        return;
    // The dialog begins before the question, so refreshes and presses are held while it is asked;
    // an empty table or a cancel ends it at once.
    beginTileDialog();
    if (table.isEmpty() || !m_seams.messages->askOkCancel(platform::MessageIcon::Information,
                                                          texts::askVacate.toString())) {
        endTileDialog();
        return;
    }
    beginAction();
    m_seams.gateway->vacateTable(
        m_seams.businessDate, table, whileOpen([this](pos::Answer<pos::Written> answer) {
            endAction();
            if (answer.error)
                m_seams.messages->tell(platform::MessageIcon::Error,
                                       answer.error->shownAs(texts::vacateFailed));
            // Vacated here or by another station: the refresh shows it.
            refresh();
            endTileDialog();
        }));
}

void TableBoardController::showTableOrders(const QString& table) {
    if (table.isEmpty() || m_dialogBusy == 2 || m_actionRunning)
        return;
    beginTileDialog();
    // The dialog stays open after a successful read until tableOrdersClosed ends it; only an error
    // ends it in the answer.
    beginAction();
    m_seams.gateway->readTableOrders(
        m_seams.businessDate, table, m_seams.station,
        whileOpen([this, table](pos::Answer<db::ResultSet> answer) {
            endAction();
            if (answer.error) {
                m_seams.messages->tell(platform::MessageIcon::Error,
                                       answer.error->shownAs(texts::orderListFailed));
                endTileDialog();
                return;
            }
            // The detail opens outside the answer, with its rows already read.
            QTimer::singleShot(0, this, [this, table, rows = std::move(answer.value)] {
                Q_EMIT tableOrdersRead(table, rows);
            });
        }));
}

void TableBoardController::tableOrdersClosed() {
    endTileDialog();
}

void TableBoardController::seatWaiting(int slot) {
    const QString number = m_waiting.value(slot - 1).trimmed();
    if (number.isEmpty() || m_actionRunning)
        return;
    // The pager is called before the question, whether or not the cook then confirms.
    if (m_seams.callPager)
        m_seams.callPager(number);
    // Unlike vacateTable, no tile dialog is begun here, so m_dialogBusy and the refresh timer are
    // left as they are during the question.
    if (!m_seams.messages->askOkCancel(platform::MessageIcon::Information,
                                       texts::askSeatWaiting(number)))
        return;
    beginAction();
    m_seams.gateway->seatWaiting(
        m_seams.businessDate, number, whileOpen([this, number](pos::Answer<pos::Written> answer) {
            endAction();
            if (answer.error)
                m_seams.messages->tell(platform::MessageIcon::Error,
                                       answer.error->shownAs(texts::waitFailed));
            else if (answer.value.rows == 0)
                // Seated at a table (or gone) since the call: the
                // guest keeps the tag.
                m_seams.messages->tell(platform::MessageIcon::Information,
                                       texts::alreadySeated(number));
            // The refresh runs after a failure too, so the waiting list shows the database as it
            // now stands.
            refresh();
        }));
}

void TableBoardController::settingsOpened() {
    m_settingsOpen = true;
    m_refreshTimer->stop();
}

void TableBoardController::settingsClosed(bool rebuild) {
    m_settingsOpen = false;
    // Reading the tables bumps the generation, so a refresh still out from before the settings
    // were opened is dropped.
    if (rebuild) {
        loadTimeBands();
        readTables();
    }
    restartTick();
}

} // namespace tables
