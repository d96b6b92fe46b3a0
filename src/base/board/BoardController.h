#pragma once

#include "board/BoardState.h"
#include "board/KeyMap.h"
#include "board/OrderAge.h"
#include "board/OrderRefresh.h"
#include "board/PanelLayout.h"
#include "board/RefreshHealth.h"
#include "devices/FinishTickets.h"
#include "devices/PagerFrame.h"
#include "options/KitchenOptions.h"
#include "orders/OrderStatements.h"
#include "orders/Recall.h"
#include "orders/SaleKey.h"
#include "pos/PosError.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class TIniInfo;

namespace platform {
enum class MessageIcon;
class MessageSink;
class SoundPlayer;
} // namespace platform
namespace pos {
class PosGateway;
}
namespace devices {
class DeviceThread;
struct PrinterState;
} // namespace devices

namespace board {

// What the cook's touch or keys selected: a line of an order panel, with everything an action
// on it needs, taken from the panel's order at the moment of the touch.
struct Selection {
    int panel = 0; // 1 to 6; 0 when nothing is selected
    int row = -1;  // the line of the panel's grid; -1 for none
    orders::SaleKey sale;
    QString prodCd;
    QString tblSalSeq;
    QString billText;
    // Touched on its panel during the touch pause now running: only such a line arms that
    // panel's own keys (완료, 취소, 삭제). A selection made by keys never does.
    bool touched = false;

    // A line with its whole key: the item keys act on it.
    [[nodiscard]] bool isLine() const;
};

// A completion of this station that the cook may take back: what it changed, and how the list
// names it (the order's number, the time, the items; only the sale's number after a restart).
struct RecentCompletion {
    orders::CompletionJournal journal;
    QString orderNo;
    QString items;
};

// Where the controller reaches outside itself: the POS, the kitchen's serial devices, Config.Ini
// and Option.ini (their ports), the cook's boxes and notices, the station, the program folder
// (sounds), the sound player and the clock (the status time, the tickets' time).
struct BoardSeams {
    pos::PosGateway* gateway = nullptr;
    devices::DeviceThread* devices = nullptr;
    TIniInfo* ini = nullptr;
    platform::MessageSink* messages = nullptr;
    platform::SoundPlayer* sound = nullptr;
    QString station{};
    QString programFolder{};
    std::function<QDateTime()> clock{};
};

// The order board without its window: its state, the selection, the refresh cycle and its
// timers, the health of the link and the cook's actions. The window shows what it says (the
// signals) and passes it the cook's touches and keys.
//
// Every wait is an answer of the gateway: nothing here runs an event loop, and no box waits for
// the cook (MessageSink::tell, ask). An action takes what it acts on at the press and goes on in
// the answer's callback. Presses that come while an action runs wait their turn in the order of
// the presses, each with what it took at its press; a repeat of the same action on the same
// target folds into the one waiting or running (a double tap makes one action). A refresh
// answers only when it is the one asked for last.
class BoardController final : public QObject {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 1000;
    static constexpr int touchPauseMs = 4000;
    static constexpr int ageIntervalMs = 1000;

    explicit BoardController(BoardSeams seams, QObject* parent = nullptr);
    ~BoardController() override;
    Q_DISABLE_COPY_MOVE(BoardController)

    // Start-up: the kind of store (Config.Ini), then, once the board is on the screen, the
    // business date, the station's options and the first refresh. Without a date (the store not
    // open yet, or the read failed) every tick reads the date again, and the refresh starts by
    // itself once there is one.
    void setStore(StoreKind store);
    void start();

    // The cook's inputs.
    void touchLine(int panel, int row);
    // 완료, 취소 or 삭제 on panel n's own keys: acts only on a line touched on that panel during
    // the touch pause now running; otherwise nothing happens.
    void panelKey(int panel, orders::statements::ItemCode code);
    // A key of the key map (Config.Ini [KEYS], while it is on). The first key makes a
    // selection (panel 1) that stays from then on: it follows its order across refreshes and,
    // when the order has left, stays with the order now in its panel. The delete key asks first,
    // for the order selected at the press.
    void keyPressed(KeyAction action);
    [[nodiscard]] const KeyMap& keyMap() const { return m_keyMap; }
    // Keys were used: the selection is kept across refreshes.
    [[nodiscard]] bool keysInUse() const { return m_keysInUse; }

    // Recall ("주문 되돌리기"): the last completions of this station within the recall window,
    // newest first, and taking one back. The journal beside Config.Ini keeps them across a
    // restart; a recall refused says why and changes nothing.
    static constexpr int recallCount = 10;
    static constexpr int recallWindowSeconds = 600;
    [[nodiscard]] QList<RecentCompletion> recallList() const;
    // The recall key, or the recall button of the completed view: the list (recallAsked), or
    // the cook told that there is nothing to take back.
    void askRecall();
    // Takes back the completion; in the completed view the view is read again after it.
    void recall(const QString& salSeq, const QString& at);
    [[nodiscard]] QString journalPath() const;
    void itemKey(orders::statements::ItemCode code);
    void completeKey(int panel);
    void turnPage(PageTurn turn);
    void switchView();
    void switchScanning();
    // Stops the refresh while a window of the cook's is open over the board; resume() restarts
    // it and reads the options and the panels again.
    void pause();
    void resume();
    // The window closes (the close mark, or the system asks the program to end): the timers
    // stop and answers still out are dropped without a box, since no loop is left to run one.
    void closeDown();
    // Reads the station's options and lays the board out to them; then() runs after the answer.
    void loadOptions(std::function<void()> then = {});
    // A refresh now (the panels read again).
    void refresh();

    // The kitchen devices (BoardDevices.cpp). The pager's port is opened once, at start; a call
    // of a number, or of the order shown on a panel (nobody for an empty panel or one without a
    // whole number). A failure is told in a box when its answer comes.
    void openPager();
    void callPager(const QString& number, devices::PagerCommand command);
    void callPanelPager(int panel);
    [[nodiscard]] const devices::PrinterState& printerState() const;
    // Option.ini's DTR_DSR, read with the options while printing on completion is on.
    [[nodiscard]] const QString& printerHandshake() const { return m_printerHandshake; }
    // The oldest job has waited long for the server: the status says so, without a box.
    void serverNotAnswering();
    // The timers' work: a tick of the refresh, and the end of the pause after a touch.
    void tick();
    void touchPauseEnded();

    [[nodiscard]] const BoardState& state() const { return m_state; }
    [[nodiscard]] const options::KitchenOptions& options() const { return m_options; }
    [[nodiscard]] const PanelLayout& layout() const { return m_layout; }
    [[nodiscard]] const Selection& selection() const { return m_selection; }
    [[nodiscard]] const QString& businessDate() const { return m_businessDate; }
    [[nodiscard]] const QString& station() const { return m_seams.station; }
    [[nodiscard]] const RefreshHealth& health() const { return m_health; }
    [[nodiscard]] const PageWindow& pageWindow() const { return m_pageWindow; }
    // The order shown on panel n (1 to 6); null when it shows none.
    [[nodiscard]] const PanelOrder* panelOrder(int panel) const;
    // An action waits for its answer; the presses after it wait their turn.
    [[nodiscard]] bool actionRunning() const { return m_actionRunning; }
    // The presses waiting behind the running action.
    [[nodiscard]] qsizetype actionsWaiting() const { return m_waiting.size(); }
    // A refresh was handed to the database and its answer is still out.
    [[nodiscard]] bool refreshPending() const { return m_refreshPending; }
    [[nodiscard]] QTimer* refreshTimer() const { return m_refreshTimer; }
    [[nodiscard]] QTimer* touchTimer() const { return m_touchTimer; }
    [[nodiscard]] QTimer* ageTimer() const { return m_ageTimer; }

    // The ages (Config.Ini [BOARD] ORDER_AGE). What panel n's header shows: the running age of
    // its order with its colour step, in the completed view the minutes the order took; nullopt
    // for none (no order, ages off, no server time yet).
    [[nodiscard]] std::optional<PanelAge> panelAge(int panel) const;
    [[nodiscard]] const AgeThresholds& ageThresholds() const { return m_ageThresholds; }
    // The server's clock now, worked out from the last refresh's; nullopt before the first.
    [[nodiscard]] std::optional<QDateTime> serverTime() const;
    // Works the ages out again and announces the panels whose minute or step changed: the age
    // timer runs it every second, also while the refresh pauses.
    void updateAges();

Q_SIGNALS:
    void businessDateRead(const QString& label);
    void statusChanged(const QString& text, const QColor& colour);
    void timeShown(const QString& text);
    void scanningChanged(bool on);
    void pageChanged(int page);
    // The completed-orders view was switched on or off.
    void viewSwitched(bool completedView);
    void layoutChanged(const board::PanelLayout& layout);
    // Panel n shows its order (panelOrder(n)), or none.
    void panelShown(int panel);
    void panelEmptied(int panel);
    void totalsRead(const db::ResultSet& lines);
    // The age of panel n (panelAge(n)) changed its minute or its step, or appeared or went.
    void panelAgeChanged(int panel);
    // The selected panel moved from `from` to `to` (0: none), or its line (selection().row)
    // changed.
    void selectionChanged(int from, int to);
    // The recall key: the window shows this station's recent completions (recallList()).
    void recallAsked();
    void actionRunningChanged(bool running);
    void printerStateChanged();

private:
    void setScanning(bool on);
    void setStatus(QStringView text, const QColor& colour);
    void readTotals(quint64 generation);
    void refreshEnded(quint64 generation, int panels, pos::Answer<RefreshResult> answer);
    void refreshFailed(const pos::PosError& error);
    void showTrouble();
    void select(Selection selection);
    void clearSelection();
    // What a touch or a key on line `row` of panel n selects, from the panel's order now.
    [[nodiscard]] Selection selectionAt(int panel, int row) const;
    // After a refresh: the key selection finds its order again; a touched line that its panel no
    // longer shows is let go.
    void followSelection();
    [[nodiscard]] bool touchedLineShown() const;
    void moveSelection(int panel, int row);
    void afterAction();
    // A press's work in line: target names what it does to what (empty: it never folds), start
    // begins it, and its answer calls actionEnded.
    void queueAction(QString target, std::function<void()> start);
    void startNextAction();
    // How the board goes on after an action: shows the database again, or keeps the selection
    // and the paused refresh for another try, or only lets the refresh run again, or leaves it
    // as the action left it (the view switch). The board is read again after the last action
    // of a run when any of them asked for it.
    enum class ThenBoard { Refresh, KeepSelection, ResumeRefresh, AsItIs };
    // The running action's answer came; linkLost drops the presses waiting behind it.
    void actionEnded(ThenBoard then, bool linkLost = false);
    void showStatus();
    void switchViewNow();
    void tell(platform::MessageIcon icon, const QString& text);
    void itemAction(orders::statements::ItemCode code, const Selection& line);
    void deleteAsked(const Selection& order, const QString& orderNo);
    void applyLayout(const PanelLayout& layout);
    void playNewOrderSound();
    void readSettings();
    void readBusinessDate(bool atStart);
    // The refresh timer runs again, unless the cook stopped the scan or a touch holds it.
    void waitForNextTick();
    [[nodiscard]] QDateTime now() const;
    // Reads an order's tickets (mode 2: the lines just done, with their filter; mode 4: the
    // whole order) and hands them to then; print() sends them in a run of their own.
    void readTickets(int mode, const Selection& order, const QString& extraFilter,
                     std::function<void(devices::FinishTicketsRead)> then);
    void print(devices::FinishTicketsRead tickets);

    BoardSeams m_seams;
    QTimer* m_refreshTimer;
    QTimer* m_touchTimer;
    QTimer* m_ageTimer;
    BoardState m_state;
    options::KitchenOptions m_options;
    PanelLayout m_layout;
    QString m_printerHandshake;
    QString m_businessDate;
    Selection m_selection;
    QList<PanelOrder> m_panels; // what panels 1, 2, ... show
    QList<bool> m_panelFilled;
    PageWindow m_pageWindow;
    RefreshHealth m_health;
    AgeThresholds m_ageThresholds;
    KeyMap m_keyMap;
    std::shared_ptr<orders::RecallJournal> m_journal;
    QList<RecentCompletion> m_recent; // newest first
    void dropOldCompletions();
    bool m_keysInUse = false;
    QDateTime m_serverAtRefresh; // the server's clock read by the last refresh
    QDateTime m_localAtRefresh;  // this PC's clock at that moment
    QList<std::optional<PanelAge>> m_ages = QList<std::optional<PanelAge>>(panelsOnBoard);
    quint64 m_refreshGeneration = 0;
    bool m_refreshPending = false;
    bool m_actionRunning = false;
    struct WaitingAction {
        QString target;
        std::function<void()> start;
    };
    QList<WaitingAction> m_waiting;
    QString m_runningTarget;
    bool m_refreshAfterActions = false; // an action of the run wants the panels read again
    bool m_totalsRefused = false;       // the last totals read was refused (told once)
    QString m_statusText;               // what the status line shows when no action runs
    QColor m_statusColour;
    bool m_closing = false;
};

} // namespace board
