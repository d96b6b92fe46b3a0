#include "board/BoardController.h"

#include "board/AlertSound.h"
#include "board/BoardTexts.h"
#include "db/PosTime.h"
#include "db/Sql.h"
#include "devices/DeviceThread.h"
#include "options/OptionTexts.h"
#include "options/PrinterHandshake.h"
#include "orders/OrderActions.h"
#include "orders/OrderTexts.h"
#include "platform/MessageSink.h"
#include "platform/U_IniInfo.h"
#include "pos/PosGateway.h"
#include "posindex/StartupCheck.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

#include <utility>

namespace board {

namespace {

using orders::statements::ItemCode;

// What each item key is called in its failure message.
QString actionWord(ItemCode code) {
    switch (code) {
    case ItemCode::Cancel:
        return QStringLiteral("개별취소");
    case ItemCode::Done:
        return QStringLiteral("개별완료");
    case ItemCode::Delete:
        return QStringLiteral("삭제");
    }
    return {};
}

// The text of a field of a line; empty when the line or the field is absent.
QString lineField(const db::ResultSet& lines, int row, QStringView field) {
    const std::optional<int> column = lines.columnIndex(field);
    if (!column || row < 0 || row >= lines.rowCount())
        return {};
    return lines.value(row, *column).toString();
}

QTimer* makeTimer(QObject* owner, const char* name, int intervalMs) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

bool Selection::isLine() const {
    return !sale.salYmd.trimmed().isEmpty() && !sale.salSeq.trimmed().isEmpty() &&
           !prodCd.trimmed().isEmpty();
}

BoardController::BoardController(BoardSeams seams, QObject* parent)
    : QObject(parent)
    , m_seams(std::move(seams))
    , m_refreshTimer(makeTimer(this, "TimerData", refreshIntervalMs))
    , m_touchTimer(makeTimer(this, "TimerWait", touchPauseMs))
    , m_ageTimer(makeTimer(this, "TimerAge", ageIntervalMs)) {
    if (!m_seams.clock)
        m_seams.clock = [] { return QDateTime::currentDateTime(); };
    connect(m_refreshTimer, &QTimer::timeout, this, &BoardController::tick);
    connect(m_touchTimer, &QTimer::timeout, this, &BoardController::touchPauseEnded);
    connect(m_ageTimer, &QTimer::timeout, this, &BoardController::updateAges);
    if (!m_seams.programFolder.isEmpty())
        m_journal = std::make_shared<orders::RecallJournal>(journalPath());
    if (m_seams.devices)
        connect(m_seams.devices, &devices::DeviceThread::printerStateChanged, this,
                &BoardController::printerStateChanged);
}

BoardController::~BoardController() = default;

QDateTime BoardController::now() const {
    return m_seams.clock();
}

void BoardController::setStore(StoreKind store) {
    m_state.store = store;
}

const PanelOrder* BoardController::panelOrder(int panel) const {
    if (panel < 1 || panel > m_panels.size() || !m_panelFilled.value(panel - 1))
        return nullptr;
    return &m_panels.at(panel - 1);
}

void BoardController::setStatus(QStringView text, const QColor& colour) {
    m_statusText = text.toString();
    m_statusColour = colour;
    showStatus();
}

// While an action runs the status line says that the board is working, and how many presses
// wait their turn; then it shows the board's own status again.
void BoardController::showStatus() {
    if (!m_actionRunning) {
        Q_EMIT statusChanged(m_statusText, m_statusColour);
        return;
    }
    const QString working = m_waiting.isEmpty()
                                ? texts::statusWorking.toString()
                                : texts::statusWorkingWaiting.toString().arg(m_waiting.size());
    Q_EMIT statusChanged(working, Qt::cyan);
}

void BoardController::tell(platform::MessageIcon icon, const QString& text) {
    m_seams.messages->tell(icon, text);
}

void BoardController::start() {
    m_state.page = 1;
    m_state.paidOrderCount = -1;
    readSettings();
    // The completions still in the journal (a restart): this station's, newest first.
    m_recent.clear();
    if (m_journal) {
        for (const orders::CompletionJournal& entry : m_journal->read()) {
            if (entry.station == db::sql::stationNameForWrite(m_seams.station))
                m_recent.prepend({.journal = entry, .orderNo = entry.salSeq, .items = {}});
        }
    }
    readBusinessDate(true);
}

// The business date: at start, then at every tick until the POS has one (the store opens later,
// the server did not answer). Only the read at start tells the cook why the board waits; it is
// followed by the options whatever it answered (the layout, the table board), and the options are
// read again with the date that a later tick brings. Once there is a date the refresh runs.
void BoardController::readBusinessDate(bool atStart) {
    m_seams.gateway->readBusinessDate([this, atStart](pos::Answer<app::OpenDateResult> answer) {
        if (m_closing)
            return;
        const app::OpenDateResult& date = answer.value;
        m_businessDate = answer.error ? QString() : date.businessDate;
        if (date.dateLabel)
            Q_EMIT businessDateRead(*date.dateLabel);
        if (atStart) {
            if (answer.error)
                tell(platform::MessageIcon::Warning, answer.error->shownAs(texts::openDateFailed));
            if (m_businessDate.isEmpty()) {
                tell(platform::MessageIcon::Warning, texts::openStoreFirst.toString());
                setStatus(texts::statusNotOpened, Qt::yellow);
            }
        }
        const bool dated = !m_businessDate.isEmpty();
        if (!atStart && !dated) {
            waitForNextTick();
            return;
        }
        loadOptions([this, dated] {
            if (dated) {
                setStatus(texts::statusRunning, Qt::yellow);
                m_ageTimer->start();
            }
            waitForNextTick();
        });
    });
}

void BoardController::waitForNextTick() {
    if (m_state.scanning && !m_touchTimer->isActive())
        m_refreshTimer->start();
}

// Config.Ini's board keys, read once at the start; a text not understood is told once and its
// default used.
void BoardController::readSettings() {
    if (!m_seams.ini)
        return;
    QStringList bad;
    const AgeThresholdsRead ages = readAgeThresholds(*m_seams.ini);
    m_ageThresholds = ages.thresholds;
    if (ages.badText)
        bad.append(
            texts::badOrderAge.toString().arg(*ages.badText, ageThresholdsDefault.toString()));
    m_seams.ini->useConfigIni();
    const KeyMapRead keys = readKeyMap([this](const QString& name, const QString& defaultText) {
        return m_seams.ini->ReadString(QStringLiteral("KEYS"), name, defaultText);
    });
    m_keyMap = keys.map;
    if (!m_keyMap.enabled)
        qInfo("%s", qPrintable(texts::keysOff.toString()));
    for (const QString& key : keys.badKeys)
        bad.append(u"[KEYS] " + key);
    if (!bad.isEmpty())
        tell(platform::MessageIcon::Warning, texts::badSetting.toString().arg(bad.join(u'\n')));
}

void BoardController::closeDown() {
    m_closing = true;
    m_waiting.clear();
    m_refreshTimer->stop();
    m_touchTimer->stop();
    m_ageTimer->stop();
}

// ---- options and layout

void BoardController::loadOptions(std::function<void()> then) {
    m_seams.gateway->readOptions(
        m_seams.station, [this, then = std::move(then)](pos::Answer<options::KitchenOptions> read) {
            if (m_closing)
                return;
            if (read.error)
                tell(platform::MessageIcon::Error, read.error->shownAs(options::texts::readFailed));
            else
                m_options = read.value;
            if (m_options.enabled(options::PrintOnFinish) && m_seams.ini)
                m_printerHandshake = options::readPrinterHandshake(*m_seams.ini);
            // On a failed read the options stay as they were, and so does the layout that goes
            // with them: the page size and panel 6 always agree.
            applyLayout(panelLayout(m_options, m_state.store));
            if (then)
                then();
        });
}

void BoardController::applyLayout(const PanelLayout& layout) {
    m_layout = layout;
    if (!m_state.completedView)
        m_state.orderPanelCount = layout.orderPanelCount;
    Q_EMIT layoutChanged(layout);
}

// ---- the refresh cycle

void BoardController::tick() {
    m_refreshTimer->stop();
    if (m_businessDate.isEmpty()) {
        readBusinessDate(false);
        return;
    }
    // The refresh still out restarts the tick when it ends.
    if (m_refreshPending)
        return;
    if (m_health.trouble() == RefreshHealth::Trouble::None)
        setStatus(texts::statusScanning, Qt::yellow);
    refresh();
}

void BoardController::touchPauseEnded() {
    m_touchTimer->stop();
    // The line stays selected for the keys, but the panel's own keys are disarmed.
    m_selection.touched = false;
    if (m_state.scanning)
        m_refreshTimer->start();
}

void BoardController::setScanning(bool on) {
    m_state.scanning = on;
    if (on) {
        m_refreshTimer->start();
    } else {
        m_refreshTimer->stop();
        m_touchTimer->stop();
        setStatus(texts::statusStopped, Qt::red);
    }
    Q_EMIT scanningChanged(on);
}

void BoardController::switchScanning() {
    if (!m_state.completedView)
        setScanning(!m_state.scanning);
}

void BoardController::pause() {
    if (!m_state.completedView)
        setScanning(false);
}

void BoardController::resume() {
    refresh();
    if (!m_state.completedView)
        setScanning(true);
}

void BoardController::refresh() {
    // Nothing to read without the business date: the ticks read the date meanwhile.
    if (m_businessDate.isEmpty())
        return;
    // A touch's selection ends with the refresh; the keys' selection follows its order.
    if (!m_keysInUse || m_state.completedView)
        clearSelection();
    // A newer refresh (paging, the view switch, an action) makes this one's answers stale.
    const quint64 generation = ++m_refreshGeneration;
    if (showsOrderTotals(m_state, m_options))
        readTotals(generation);
    RefreshRequest request =
        refreshRequest(m_state, m_options, m_businessDate, m_seams.station, panelsOnBoard);
    if (posindex::latestCompletionFirstAtStart())
        request.completedList = statements::CompletedList::FromLatestCompletion;
    m_pageWindow = request.window;
    m_refreshPending = true;
    m_seams.gateway->readBoard(request, [this, generation, panels = request.orderPanelCount](
                                            pos::Answer<RefreshResult> answer) {
        refreshEnded(generation, panels, std::move(answer));
    });
}

void BoardController::refreshEnded(quint64 generation, int panels,
                                   pos::Answer<RefreshResult> answer) {
    if (generation != m_refreshGeneration || m_closing)
        return;
    m_refreshPending = false;
    const QList<PanelOrder>& orders = answer.value.orders;
    m_panels.resize(panelsOnBoard);
    m_panelFilled.resize(panelsOnBoard);
    for (qsizetype i = 0; i < orders.size() && i < panelsOnBoard; ++i) {
        m_panels[i] = orders.at(i);
        m_panelFilled[i] = true;
        Q_EMIT panelShown(static_cast<int>(i) + 1);
    }
    if (answer.error) {
        refreshFailed(*answer.error);
    } else {
        const QDateTime at = now();
        Q_EMIT timeShown(u"[ " + at.toString(u"yyyy-MM-dd HH:mm:ss") + u" ]");
        if (m_health.succeeded(at)) {
            m_seams.messages->withdrawNotice();
            setStatus(texts::statusRunning, Qt::yellow);
        }
        if (const std::optional<qint64> count = answer.value.newOrderCount) {
            if (newOrdersArrived(m_state.paidOrderCount, *count))
                playNewOrderSound();
            m_state.paidOrderCount = *count;
        }
        for (qsizetype i = orders.size(); i < panels && i < panelsOnBoard; ++i) {
            m_panels[i] = PanelOrder{};
            m_panelFilled[i] = false;
            Q_EMIT panelEmptied(static_cast<int>(i) + 1);
        }
        if (answer.value.serverTime) {
            m_serverAtRefresh = *answer.value.serverTime;
            m_localAtRefresh = at;
        }
    }
    updateAges();
    followSelection();
    // Whatever happened, the next tick comes a second after this refresh ended, unless a touch
    // holds the refresh.
    if (m_state.scanning && !m_touchTimer->isActive())
        m_refreshTimer->start();
}

// One notice per outage, which does not wait for the cook: the refresh goes on behind it and
// the notice goes away by itself when the server answers again. Meanwhile the status says what
// the board does and how old the panels are.
void BoardController::refreshFailed(const pos::PosError& error) {
    const bool first = m_health.failed(error.kind);
    showTrouble();
    if (first)
        m_seams.messages->showNotice(platform::MessageIcon::Warning,
                                     error.shownAs(texts::refreshFailed));
}

void BoardController::serverNotAnswering() {
    m_health.notAnswering();
    showTrouble();
}

void BoardController::showTrouble() {
    setStatus(troubleStatus(m_health.trouble(), m_health.lastGood()), Qt::red);
}

void BoardController::readTotals(quint64 generation) {
    const auto shown = [this, generation](pos::Answer<db::ResultSet> read) {
        // A newer refresh, or panel 6 is no longer the totals panel.
        if (generation != m_refreshGeneration || !showsOrderTotals(m_state, m_options))
            return;
        if (read.error) {
            // The order refresh behind it reports an outage. A refusal is told once, not at
            // every tick while it lasts.
            if (read.error->kind == pos::PosError::Kind::Refused && !m_totalsRefused)
                tell(platform::MessageIcon::Warning,
                     read.error->shownAs(orders::texts::totalsFailed));
            m_totalsRefused = read.error->kind == pos::PosError::Kind::Refused;
            return;
        }
        m_totalsRefused = false;
        Q_EMIT totalsRead(read.value);
    };
    // The plan names the POS's index of the lines by mark when the start-up check found one: the
    // server would otherwise read the whole day through another index by day whose statistics
    // say nothing.
    m_seams.gateway->readTotals(m_businessDate, m_state.store, m_seams.station,
                                posindex::untouchedLinesIndexAtStart(), shown);
}

void BoardController::playNewOrderSound() {
    if (m_seams.sound)
        PlayAlertSound(m_seams.programFolder, QString::fromLatin1(alertSoundName), *m_seams.sound);
}

// ---- ages

std::optional<QDateTime> BoardController::serverTime() const {
    if (!m_serverAtRefresh.isValid())
        return std::nullopt;
    return serverNow(m_serverAtRefresh, m_localAtRefresh, now());
}

std::optional<PanelAge> BoardController::panelAge(int panel) const {
    return m_ages.value(panel - 1);
}

void BoardController::updateAges() {
    dropOldCompletions();
    const std::optional<QDateTime> serverClock = serverTime();
    for (int panel = 1; panel <= panelsOnBoard; ++panel) {
        std::optional<PanelAge> age;
        const PanelOrder* order = panelOrder(panel);
        const bool totals = panel == totalsPanel && showsOrderTotals(m_state, m_options);
        if (order && !totals && m_ageThresholds.on) {
            if (m_state.completedView) {
                if (order->minutesTaken)
                    age = PanelAge{.minutes = *order->minutesTaken, .band = AgeBand::Design};
            } else if (order->waitingSince && serverClock) {
                const qint64 minutes = ageMinutes(*order->waitingSince, *serverClock);
                age = PanelAge{.minutes = minutes, .band = ageBand(minutes, m_ageThresholds)};
            }
        }
        std::optional<PanelAge>& shown = m_ages[panel - 1];
        if (shown != age) {
            shown = age;
            Q_EMIT panelAgeChanged(panel);
        }
    }
}

// ---- paging and the views

void BoardController::turnPage(PageTurn turn) {
    const int page = turnedPage(m_state.page, turn);
    if (page == m_state.page)
        return;
    m_state.page = page;
    Q_EMIT pageChanged(page);
    m_refreshTimer->stop();
    refresh();
    m_touchTimer->stop();
    if (m_state.scanning)
        m_refreshTimer->start();
}

void BoardController::switchView() {
    // Behind a running action the switch waits its turn, as the cook pressed it.
    if (m_actionRunning) {
        queueAction({}, [this] {
            switchViewNow();
            actionEnded(ThenBoard::AsItIs);
        });
        return;
    }
    switchViewNow();
}

void BoardController::switchViewNow() {
    if (!m_state.completedView) {
        m_state.orderPanelCount = panelsOnBoard;
        m_state.completedView = true;
        Q_EMIT viewSwitched(true);
        setScanning(false);
        refresh();
        return;
    }
    m_state.completedView = false;
    Q_EMIT viewSwitched(false);
    m_state.scanning = true;
    Q_EMIT scanningChanged(true);
    // The options decide panel 6 again (the totals panel) and the captions.
    loadOptions([this] {
        refresh();
        if (m_state.scanning && !m_state.completedView)
            m_refreshTimer->start();
    });
}

// ---- selection

// The same line selected again (a refresh that found it where it was) changes nothing on the
// screen.
void BoardController::select(Selection selection) {
    const int from = m_selection.panel;
    const bool same = selection.panel > 0 && selection.panel == m_selection.panel &&
                      selection.row == m_selection.row && selection.sale == m_selection.sale &&
                      selection.prodCd == m_selection.prodCd;
    m_selection = std::move(selection);
    if (!same)
        Q_EMIT selectionChanged(from, m_selection.panel);
}

// Also with nothing selected: the view then takes away any highlight that a touch left on a
// grid, so that no line looks selected that the keys would not act on.
void BoardController::clearSelection() {
    select({});
}

void BoardController::touchLine(int panel, int row) {
    if (panel < 1 || panel > panelsOnBoard)
        return;
    // Stopped (always so in the completed view): nothing is selected or highlighted.
    if (!m_state.scanning || m_state.completedView) {
        select({});
        return;
    }
    m_refreshTimer->stop();
    setStatus(orders::texts::scanPaused, Qt::red);
    // The refresh waits for the cook's key, and comes back by itself when none comes.
    m_touchTimer->start();

    Selection touched = selectionAt(panel, row);
    touched.touched = true;
    select(std::move(touched));
}

void BoardController::panelKey(int panel, ItemCode code) {
    if (!m_selection.touched || m_selection.panel != panel || !m_touchTimer->isActive())
        return;
    itemKey(code);
}

Selection BoardController::selectionAt(int panel, int row) const {
    if (m_options.enabled(options::UseOrderSummary) && panel == totalsPanel)
        return {};
    Selection touched;
    touched.panel = panel;
    if (const PanelOrder* order = panelOrder(panel)) {
        touched.billText = order->billText;
        if (order->orderKey) {
            touched.row = row;
            touched.sale = *order->orderKey;
            touched.prodCd = lineField(order->lines, row, u"PROD_CD");
            if (m_state.store == StoreKind::Postpaid)
                touched.tblSalSeq = lineField(order->lines, row, u"Tbl_Sal_Seq");
        }
    }
    return touched;
}

// ---- keys

void BoardController::moveSelection(int panel, int row) {
    const PanelOrder* order = panelOrder(panel);
    const int lines = order ? static_cast<int>(order->lines.rowCount()) : 0;
    select(selectionAt(panel, lines == 0 ? -1 : std::clamp(row, 0, lines - 1)));
}

void BoardController::followSelection() {
    // A refresh that was out when the line was touched may show another order or other lines on
    // that panel now: the touch holds only while its panel shows the same line of the same sale.
    if (m_selection.touched) {
        if (touchedLineShown()) {
            // The panel may have shown its lines anew: the touched line is highlighted again.
            Q_EMIT selectionChanged(m_selection.panel, m_selection.panel);
            return;
        }
        m_selection.touched = false;
        if (!m_keysInUse) {
            clearSelection();
            return;
        }
    }
    if (!m_keysInUse || m_state.completedView || m_selection.panel == 0)
        return;
    int panel = m_selection.panel;
    int row = 0;
    for (int n = 1; n <= panelsOnBoard; ++n) {
        const PanelOrder* order = panelOrder(n);
        if (!order || order->orderKey != m_selection.sale || m_selection.sale.salSeq.isEmpty())
            continue;
        panel = n;
        // The same line when it is still there, else the line now at its place.
        const auto sameLine = [&](int r) {
            return lineField(order->lines, r, u"PROD_CD") == m_selection.prodCd &&
                   lineField(order->lines, r, u"Tbl_Sal_Seq") == m_selection.tblSalSeq;
        };
        row = std::max(0, m_selection.row);
        if (!sameLine(row)) {
            for (int r = 0; r < order->lines.rowCount(); ++r) {
                if (sameLine(r)) {
                    row = r;
                    break;
                }
            }
        }
        break;
    }
    if (panel > m_state.orderPanelCount)
        panel = std::max(1, m_state.orderPanelCount);
    moveSelection(panel, row);
}

bool BoardController::touchedLineShown() const {
    const PanelOrder* order = panelOrder(m_selection.panel);
    if (!order || order->orderKey != m_selection.sale)
        return false;
    const int row = m_selection.row;
    return lineField(order->lines, row, u"PROD_CD") == m_selection.prodCd &&
           (m_state.store != StoreKind::Postpaid ||
            lineField(order->lines, row, u"Tbl_Sal_Seq") == m_selection.tblSalSeq);
}

void BoardController::keyPressed(KeyAction action) {
    const bool first = !m_keysInUse || m_selection.panel == 0;
    m_keysInUse = true;
    if (first && !m_state.completedView)
        moveSelection(1, 0);
    const int panel = m_selection.panel;
    const int lastPanel = std::max(1, m_state.orderPanelCount);
    switch (action) {
    case KeyAction::Panel1:
    case KeyAction::Panel2:
    case KeyAction::Panel3:
    case KeyAction::Panel4:
    case KeyAction::Panel5:
    case KeyAction::Panel6: {
        const int chosen = static_cast<int>(action) - static_cast<int>(KeyAction::Panel1) + 1;
        if (chosen <= lastPanel && !m_state.completedView)
            moveSelection(chosen, 0);
        return;
    }
    case KeyAction::PreviousOrder:
        if (!m_state.completedView)
            moveSelection(std::max(1, panel - 1), 0);
        return;
    case KeyAction::NextOrder:
        if (!m_state.completedView && panel < lastPanel && panelOrder(panel + 1))
            moveSelection(panel + 1, 0);
        return;
    case KeyAction::LineUp:
        if (!first)
            moveSelection(panel, m_selection.row - 1);
        return;
    case KeyAction::LineDown:
        if (!first)
            moveSelection(panel, m_selection.row + 1);
        return;
    case KeyAction::Done:
    case KeyAction::Cancel:
        // A first key only shows the selection: nothing is marked that the cook has not seen
        // selected.
        if (!first)
            itemKey(action == KeyAction::Done ? ItemCode::Done : ItemCode::Cancel);
        return;
    case KeyAction::Delete:
        if (!first && !m_state.completedView && m_selection.isLine()) {
            const PanelOrder* shown = panelOrder(m_selection.panel);
            deleteAsked(m_selection, shown ? shown->orderNo : m_selection.sale.salSeq);
        }
        return;
    case KeyAction::Complete:
        if (!first)
            completeKey(panel);
        return;
    case KeyAction::PreviousPage:
        turnPage(PageTurn::Previous);
        return;
    case KeyAction::NextPage:
        turnPage(PageTurn::Next);
        return;
    case KeyAction::CompletedView:
        switchView();
        return;
    case KeyAction::CallPager:
        if (!first)
            callPanelPager(panel);
        return;
    case KeyAction::Recall:
        askRecall();
        return;
    }
}

// The question names the order as its panel does; whatever the keys select while the box is
// up, the delete acts on the sale selected at the press, and only on OK.
void BoardController::deleteAsked(const Selection& order, const QString& orderNo) {
    m_seams.messages->ask(platform::MessageIcon::Information,
                          texts::deleteQuestion.toString().arg(orderNo),
                          [self = QPointer<BoardController>(this), order](bool ok) {
                              if (self && ok && !self->m_closing)
                                  self->itemAction(ItemCode::Delete, order);
                          });
}

// ---- actions

// The press's work starts at once when nothing runs, else waits its turn. A repeat of the same
// action on the same target, running or waiting, is the same press again.
void BoardController::queueAction(QString target, std::function<void()> start) {
    if (m_closing)
        return;
    if (!target.isEmpty()) {
        if (m_actionRunning && target == m_runningTarget)
            return;
        for (const WaitingAction& waiting : std::as_const(m_waiting))
            if (waiting.target == target)
                return;
    }
    m_waiting.append({.target = std::move(target), .start = std::move(start)});
    if (m_actionRunning) {
        showStatus();
        return;
    }
    m_actionRunning = true;
    Q_EMIT actionRunningChanged(true);
    startNextAction();
}

void BoardController::startNextAction() {
    WaitingAction next = m_waiting.takeFirst();
    m_runningTarget = next.target;
    showStatus();
    next.start();
}

void BoardController::actionEnded(ThenBoard then, bool linkLost) {
    m_runningTarget.clear();
    if (m_closing) {
        m_waiting.clear();
        m_actionRunning = false;
        return;
    }
    m_refreshAfterActions = m_refreshAfterActions || then == ThenBoard::Refresh;
    if (linkLost && !m_waiting.isEmpty()) {
        const qsizetype dropped = m_waiting.size();
        m_waiting.clear();
        tell(platform::MessageIcon::Warning, texts::pressesDropped.toString().arg(dropped));
    }
    if (!m_waiting.isEmpty()) {
        startNextAction();
        return;
    }
    m_actionRunning = false;
    Q_EMIT actionRunningChanged(false);
    showStatus();
    const bool refreshNow = std::exchange(m_refreshAfterActions, false);
    if (refreshNow) {
        afterAction();
        return;
    }
    if (then == ThenBoard::ResumeRefresh)
        m_touchTimer->stop();
    // Whatever the earlier actions of the run stopped, the refresh goes on once the run is
    // over: after a touch's pause when one holds it (the selection kept for another try),
    // else at the next tick.
    waitForNextTick();
}

// After an action: the board shows the database again and the scan switch decides whether the
// refresh goes on.
void BoardController::afterAction() {
    refresh();
    m_touchTimer->stop();
    if (m_state.scanning)
        m_refreshTimer->start();
}

void BoardController::readTickets(int mode, const Selection& order, const QString& extraFilter,
                                  std::function<void(devices::FinishTicketsRead)> then) {
    const devices::FinishTicketRequest request{
        .mode = mode,
        .salYmd = order.sale.salYmd,
        .salSeq = order.sale.salSeq,
        .extraFilter = extraFilter,
        .station = m_seams.station,
        .postpaidStore = m_state.store == StoreKind::Postpaid,
        .waitNumber =
            m_options.enabled(options::UseWaitNo) || m_options.enabled(options::UseTableTag),
        .billText = order.billText,
        .printTime = now()};
    // A failed read keeps the tickets built before the failure and says nothing. Portions past
    // the limits of one completion get no ticket, and the cook is told how many.
    m_seams.gateway->readTickets(
        request, [then = std::move(then)](pos::Answer<devices::FinishTicketsRead> read) {
            then(std::move(read.value));
        });
}

void BoardController::itemKey(ItemCode code) {
    if (m_state.completedView || !m_selection.isLine())
        return;
    itemAction(code, m_selection);
}

void BoardController::itemAction(ItemCode code, const Selection& line) {
    // Everything the action acts on, as it is at the press.
    const orders::ItemAction action{.code = code,
                                    .salYmd = line.sale.salYmd,
                                    .salSeq = line.sale.salSeq,
                                    .lineFilter = orders::statements::lineFilter(
                                        code, m_state.store, line.prodCd, line.tblSalSeq)};
    const bool printing = code == ItemCode::Done && m_options.enabled(options::PrintOnFinish);
    const QString target = u"lines " + QString::number(static_cast<int>(code)) + u' ' +
                           line.sale.salYmd + u' ' + line.sale.salSeq + u' ' + action.lineFilter;
    queueAction(target, [this, code, line, action, printing] {
        m_seams.gateway->markLines(action, [this, code, line, action,
                                            printing](pos::Answer<pos::Written> answer) {
            if (m_closing)
                return actionEnded(ThenBoard::AsItIs);
            if (answer.error) {
                // The selection stays and the refresh stays paused, so that the cook can try
                // again.
                tell(platform::MessageIcon::Warning,
                     answer.error->shownAs(QString(u"[ERROR] " + actionWord(code) + u' ')));
                return actionEnded(ThenBoard::KeepSelection,
                                   answer.error->kind != pos::PosError::Kind::Refused);
            }
            if (answer.value.rows == 0) {
                // Another station got there first, or the POS deleted the sale: the panel was a
                // refresh old.
                tell(platform::MessageIcon::Information,
                     (answer.value.gone          ? orders::texts::orderGone
                      : code == ItemCode::Delete ? orders::texts::orderAlreadyDone
                                                 : orders::texts::linesAlreadyDone)
                         .toString());
                return actionEnded(ThenBoard::Refresh);
            }
            if (printing)
                readTickets(2, line, action.lineFilter,
                            [this](devices::FinishTicketsRead read) { print(std::move(read)); });
            if (code == ItemCode::Delete && m_options.enabled(options::AlertNewOrder))
                --m_state.paidOrderCount;
            actionEnded(ThenBoard::Refresh);
        });
    });
}

void BoardController::completeKey(int panel) {
    if (m_state.completedView)
        return;
    const PanelOrder* shown = panelOrder(panel);
    if (!shown || !shown->orderKey)
        return;
    Selection order;
    order.panel = panel;
    order.sale = *shown->orderKey;
    order.billText = shown->billText;
    const orders::Completion completion{.salYmd = order.sale.salYmd,
                                        .salSeq = order.sale.salSeq,
                                        .station = m_seams.station,
                                        .journal = m_journal};
    // How the recall list names this completion, as the panel shows the order at the press.
    QStringList items;
    for (qsizetype r = 0; r < shown->lines.rowCount(); ++r)
        items.append(shown->lines.field(r, u"KIC_SEND_NM").toString() + u' ' +
                     shown->lines.field(r, u"QTY").toString());
    RecentCompletion recent{.journal = {}, .orderNo = shown->orderNo, .items = items.join(u", ")};
    const bool printing = m_options.enabled(options::PrintOnFinish);

    const auto complete = [this, completion, recent](devices::FinishTicketsRead tickets) {
        m_seams.gateway->completeOrder(completion, [this, recent, tickets = std::move(tickets)](
                                                       pos::Answer<pos::Completed> answer) mutable {
            if (m_closing)
                return actionEnded(ThenBoard::AsItIs);
            if (answer.value.historyError)
                tell(platform::MessageIcon::Warning,
                     orders::texts::historyFailed + *answer.value.historyError);
            if (answer.error) {
                // Nothing was written: the tickets of this completion are dropped unprinted.
                tell(platform::MessageIcon::Warning,
                     answer.error->shownAs(orders::texts::completionFailed));
                return actionEnded(ThenBoard::ResumeRefresh,
                                   answer.error->kind != pos::PosError::Kind::Refused);
            }
            if (answer.value.written.rows == 0) {
                // Another station completed or deleted the order first, or the POS deleted the
                // sale: its tickets never print and the waiting count stays.
                tell(platform::MessageIcon::Information,
                     (answer.value.written.gone ? orders::texts::orderGone
                                                : orders::texts::orderAlreadyDone)
                         .toString());
                return actionEnded(ThenBoard::Refresh);
            }
            if (answer.value.journal) {
                recent.journal = *answer.value.journal;
                m_recent.prepend(recent);
                dropOldCompletions();
            }
            if (m_options.enabled(options::AlertNewOrder))
                --m_state.paidOrderCount;
            print(tickets);
            actionEnded(ThenBoard::Refresh);
        });
    };
    queueAction(u"complete " + order.sale.salYmd + u' ' + order.sale.salSeq,
                [this, printing, order, complete] {
                    m_refreshTimer->stop();
                    // The whole order's tickets are read before any mark changes: lines done
                    // one by one already had theirs.
                    if (printing)
                        readTickets(4, order, QString(), complete);
                    else
                        complete(devices::FinishTicketsRead{});
                });
}

// ---- recall

QString BoardController::journalPath() const {
    return m_seams.programFolder + u"/Recall.jnl";
}

// Completions past the recall window, or beyond the last ten, leave the list and the journal.
// The window counts on the server's clock, as the completions' times do.
void BoardController::dropOldCompletions() {
    const std::optional<QDateTime> serverClock = serverTime();
    const qsizetype before = m_recent.size();
    QList<RecentCompletion> kept;
    for (const RecentCompletion& recent : std::as_const(m_recent)) {
        if (kept.size() >= recallCount)
            break;
        const std::optional<QDateTime> at = db::parsePosTime(recent.journal.at);
        if (serverClock && (!at || at->secsTo(*serverClock) > recallWindowSeconds))
            continue;
        kept.append(recent);
    }
    if (kept.size() == before)
        return;
    m_recent = kept;
    if (m_journal) {
        QList<orders::CompletionJournal> entries;
        for (auto it = m_recent.crbegin(); it != m_recent.crend(); ++it)
            entries.append(it->journal);
        m_journal->rewrite(entries);
    }
}

QList<RecentCompletion> BoardController::recallList() const {
    return m_recent;
}

void BoardController::askRecall() {
    dropOldCompletions();
    if (m_recent.isEmpty())
        tell(platform::MessageIcon::Information, texts::recallNone.toString());
    else
        Q_EMIT recallAsked();
}

void BoardController::recall(const QString& salSeq, const QString& at) {
    const auto found = std::find_if(m_recent.cbegin(), m_recent.cend(), [&](const auto& r) {
        return r.journal.salSeq == salSeq && r.journal.at == at;
    });
    if (found == m_recent.cend())
        return;
    // What the recall restores, as it is at the press.
    const orders::CompletionJournal entry = found->journal;
    queueAction(u"recall " + entry.salSeq + u' ' + entry.at, [this, entry] {
        m_refreshTimer->stop();
        m_seams.gateway->recallOrder(entry, [this,
                                             entry](pos::Answer<orders::RecallRefusal> answer) {
            if (m_closing)
                return actionEnded(ThenBoard::AsItIs);
            if (answer.error) {
                tell(platform::MessageIcon::Warning, answer.error->shownAs(texts::recallFailed));
                return actionEnded(ThenBoard::Refresh,
                                   answer.error->kind != pos::PosError::Kind::Refused);
            }
            if (answer.value == orders::RecallRefusal::Changed) {
                tell(platform::MessageIcon::Warning, texts::recallChanged.toString());
            } else if (answer.value == orders::RecallRefusal::SentOn) {
                tell(platform::MessageIcon::Warning, texts::recallSentOn.toString());
            } else {
                // Taken back, or never to be: a sale the POS deleted leaves the list and the
                // journal as one taken back does.
                if (answer.value == orders::RecallRefusal::Gone)
                    tell(platform::MessageIcon::Warning, orders::texts::orderGone.toString());
                m_recent.removeIf([&](const RecentCompletion& r) {
                    return r.journal.salSeq == entry.salSeq && r.journal.at == entry.at;
                });
                if (m_journal) {
                    QList<orders::CompletionJournal> entries;
                    for (auto it = m_recent.crbegin(); it != m_recent.crend(); ++it)
                        entries.append(it->journal);
                    m_journal->rewrite(entries);
                }
                // The order waits again as it did before: the count it was part of comes
                // back, so its return sounds no new-order alert. No ticket is printed
                // again.
                if (answer.value == orders::RecallRefusal::None &&
                    m_options.enabled(options::AlertNewOrder))
                    ++m_state.paidOrderCount;
            }
            // In the completed view the refresh reads the view again.
            actionEnded(ThenBoard::Refresh);
        });
    });
}

} // namespace board
