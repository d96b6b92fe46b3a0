#pragma once

#include "app/SkinImages.h"
#include "board/BoardState.h"
#include "board/OrderRefresh.h"
#include "board/RefreshHealth.h"
#include "db/Worker.h"
#include "options/KitchenOptions.h"
#include "platform/U_IniInfo.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace board {
class TFrame1;
struct PanelLayout;
} // namespace board
namespace platform {
class ClickableLabel;
class FlatButton;
class MessageSink;
class SoundPlayer;
} // namespace platform

namespace app {

// What the main window takes from outside: where the program lives, where its messages go,
// how a modal dialog is run (tests answer dialogs instead of showing them), the station's name
// (the computer's name when empty) and the sound player (the real one when none is given).
struct MainWindowSeams {
    QString programFolder{};
    platform::MessageSink* messages = nullptr;
    std::function<void(QDialog&)> runModal{};
    QString stationName{};
    platform::SoundPlayer* soundPlayer = nullptr;
};

// Runs a dialog with its own event loop, as the program does outside tests.
void execModal(QDialog& dialog);

} // namespace app

// The order board. It owns the one database connection, the INI component, the board's timers
// and its state (board::BoardState); every other window borrows them. The rules live in plain
// functions (board/BoardState, board/PanelLayout, options/*); the handlers here wire them to the
// widgets. U_OrderMain.cpp builds the window and runs start-up, U_OrderMainBoard.cpp the panels,
// paging and refresh, U_OrderMainOptions.cpp the station's options. Start-up happens in two steps:
// the caller runs FormCreate() and shows the window only when it returns true; showing it the first
// time runs FormShow().
class TfmOrderMain final : public QWidget {
    Q_OBJECT
public:
    static constexpr int clientWidth = 1024;
    static constexpr int clientHeight = 768;

    explicit TfmOrderMain(app::MainWindowSeams seams, QWidget* parent = nullptr);
    ~TfmOrderMain() override;
    Q_DISABLE_COPY_MOVE(TfmOrderMain)

    // The start-up steps in their fixed order. False when the program must end without showing
    // the board (no server, connection failed, handed over to the updater).
    [[nodiscard]] bool FormCreate();
    // Reads the business date and starts the refresh, or leaves the board idle.
    void FormShow();
    void btnCloseClick();
    void btnMinimizeImageDblClick();

    // The board's refresh cycle.
    void TimerDataTimer();
    void TimerWaitTimer();
    void btnStopClick();
    void OrderWaitDataShow();
    // Paging: tag 1 previous, tag 2 next (board::PageTurn).
    void btnPreClick(int tag);
    // The station's options: read them and lay the panels out to match; the options window.
    void LoadKitchenOptions();
    void btnOptionClick();

    [[nodiscard]] db::Worker& connection() { return ZConnection; }
    [[nodiscard]] TIniInfo& mainConfig() { return MainConfig; }
    [[nodiscard]] const board::BoardState& state() const { return m_state; }
    [[nodiscard]] const QString& businessDate() const { return m_businessDate; }
    [[nodiscard]] int selectedPanel() const { return m_selectedPanel; }
    [[nodiscard]] bool updateHandOff() const { return m_updateHandOff; }
    [[nodiscard]] const app::SkinImages& skinImages() const { return m_skinImages; }
    [[nodiscard]] QTimer* timerData() const { return TimerData; }
    [[nodiscard]] QTimer* timerWait() const { return TimerWait; }
    [[nodiscard]] const QString& stationName() const { return m_seams.stationName; }
    [[nodiscard]] const options::KitchenOptions& kitchenOptions() const { return m_kitchenOptions; }
    // Option.ini's DTR_DSR, read while printing on completion is on.
    [[nodiscard]] const QString& printerHandshake() const { return m_printerHandshake; }
    // The panels show completed orders instead of waiting ones (the view switch sets it).
    void setCompletedView(bool on) { m_state.completedView = on; }
    // A refresh was handed to the database and its answer is still out.
    [[nodiscard]] bool refreshPending() const { return m_refreshPending; }
    [[nodiscard]] const board::RefreshHealth& refreshHealth() const { return m_health; }
    // The rows of the order list that the last refresh asked for.
    [[nodiscard]] const board::PageWindow& pageWindow() const { return m_pageWindow; }
    // Order panel 1 to 6; null before the panels are built.
    [[nodiscard]] board::TFrame1* orderPanel(int number) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void centreOnScreen();
    // Scanning on: TimerData runs and btnStop offers to stop. Off: both timers stop, btnStop
    // offers to scan and the status says so.
    void setScanning(bool on);
    void setStatus(QStringView text, const QColor& colour);
    // The answer of the refresh numbered generation for that many panels; nullopt when the
    // server never answered.
    void refreshEnded(quint64 generation, int panels, std::optional<board::RefreshResult> result);
    void refreshFailed(const QString& message, db::FailureKind kind);
    void showTrouble();
    [[nodiscard]] QString readServerConfig();
    void endForUnreachableServer();
    void applyPanelLayout(const board::PanelLayout& layout);

    // Start-up steps that other parts of the board own; each runs at its fixed point.
    [[nodiscard]] bool CheckForUpdate();
    void OrderPanelCreate();
    void ShowSkinImages();
    void OpenPagerPort();
    void PrepareSoundFolder();
    void CreatePrintQueue();
    // The totals of open items on panel 6, read for the refresh numbered generation.
    void ShowOrderTotals(quint64 generation);
    void PlayAlertSound(const QString& name);

    app::MainWindowSeams m_seams;
    platform::MessageSink& m_messages;

    // The database connection, on a thread of its own.
    db::Worker ZConnection;
    TIniInfo MainConfig;
    QTimer* TimerData;
    QTimer* TimerWait;
    QTimer* TimerPrint;

    board::BoardState m_state;
    QString m_businessDate;
    int m_selectedPanel = 0;
    bool m_updateHandOff = false;
    bool m_shown = false;
    board::PageWindow m_pageWindow;
    quint64 m_refreshGeneration = 0;
    bool m_refreshPending = false;
    board::RefreshHealth m_health;
    options::KitchenOptions m_kitchenOptions;
    QString m_printerHandshake;
    app::SkinImages m_skinImages;
    std::unique_ptr<platform::SoundPlayer> m_ownSoundPlayer;
    platform::SoundPlayer* m_soundPlayer;

    // The line the cook selected; every refresh clears it but for the batch.
    QString SelSalYmd;
    QString SelSalSeq;
    QString SelProdCd;
    QString SelTblSalSeq;
    QString SelBillText;

    QList<QWidget*> m_orderHosts;
    QList<board::TFrame1*> m_orderPanels;

    QLabel* Image1 = nullptr;
    QLabel* lbTitle = nullptr;
    platform::ClickableLabel* btnMinimizeImage = nullptr;
    QLabel* EdDate = nullptr;
    QLabel* TimeLabel = nullptr;
    QLineEdit* edBellNo = nullptr;
    QPushButton* btnBellSend = nullptr;
    QPushButton* btnBellDelete = nullptr;
    platform::FlatButton* btnStop = nullptr;
    platform::FlatButton* btnClose = nullptr;
    QLabel* Panel = nullptr;
    platform::FlatButton* btnOption = nullptr;
    QLabel* EdMsg = nullptr;
    platform::FlatButton* btnPre = nullptr;
    QLineEdit* EdPageNo = nullptr;
    platform::FlatButton* btnNext = nullptr;
    platform::FlatButton* btnTable = nullptr;
    platform::FlatButton* btnFinish = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Image5 = nullptr;

    // Order processing (U_OrderMainOrders.cpp).
public:
    // A touch on a line of panel n: selects it and pauses the refresh.
    void DBGridOnCellClick(int panelNumber, int row);
    // The item keys of panel n: cancel (1), done (2), delete (3).
    void ItemButtonClick(int panelNumber, int code);
    // The complete-order key of panel n.
    void OrderCompleteClick(int panelNumber);
    // Between the open orders and the completed-orders view.
    void btnFinishClick();
    // An action waits for the database with the window live; no second one starts meanwhile.
    [[nodiscard]] bool actionRunning() const { return m_actionRunning; }
    [[nodiscard]] const QString& selectedSale() const { return SelSalSeq; }

private:
    void wireOrderActions(board::TFrame1& panel);
    // Empties the selection and takes every grid's highlight away with it.
    void clearSelection();
    // After an action: the board shows the database again and the scan switch decides whether
    // the refresh goes on.
    void refreshAfterAction();
    bool m_actionRunning = false;

    // Kitchen devices (U_OrderMainDevices.cpp).
public:
    // The pager: the call box's keys, the number caption of order panel 1 to 6, one call ("1"
    // call, "2" cancel). A failed call shows its message.
    void btnBellSendClick();
    void btnBellDeleteClick();
    void Label1Click(int panelNumber);
    void CallPager(const QString& number, const QString& mode);
    // Queues one ticket per portion of a completion's lines (mode 2: the lines just completed
    // one by one, with the item's filter; mode 4: the whole order, before it is marked), once
    // the batch before it has left the queue. A failed read queues nothing more and says
    // nothing. The completion then starts TimerPrint, or drops its batch (DropQueuedTickets)
    // when its work is rolled back.
    void MakeFinishTickets(int mode, const QString& salYmd, const QString& salSeq,
                           const QString& extraFilter);
    void DropQueuedTickets();
    // One print run: the queue to the printer, then emptied.
    void TimerPrintTimer();
    [[nodiscard]] const QList<QByteArray>& printQueue() const { return PrintQueue; }
    [[nodiscard]] QTimer* timerPrint() const { return TimerPrint; }

private:
    struct KitchenDevices;
    KitchenDevices& kitchenDevices();
    void WaitForEmptyPrintQueue();

    // shared_ptr: KitchenDevices stays incomplete outside U_OrderMainDevices.cpp.
    std::shared_ptr<KitchenDevices> m_devices;
    QList<QByteArray> PrintQueue;
    bool m_printing = false;

    // Table board (U_OrderMainTables.cpp).
public:
    // The table button: the table board when the station uses table tags, otherwise a notice.
    void btnTableClick();
    // Opens the one table board over the order board, or brings it up.
    void ShowTableBoard();
    [[nodiscard]] QWidget* tableBoard() const { return m_tableBoard; }

private:
    QPointer<QWidget> m_tableBoard;
};
