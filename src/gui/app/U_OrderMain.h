#pragma once

#include "app/SkinImages.h"
#include "board/BoardController.h"
#include "db/Worker.h"
#include "options/KitchenOptions.h"
#include "platform/U_IniInfo.h"
#include "pos/PosGateway.h"

#include <QDateTime>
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

namespace devices {
class DeviceThread;
}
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
// (when empty, Config.Ini [SERVER] STATION_NAME or the computer's name) and the sound player
// (the real one when none is given).
struct MainWindowSeams {
    QString programFolder{};
    platform::MessageSink* messages = nullptr;
    std::function<void(QDialog&)> runModal{};
    QString stationName{};
    platform::SoundPlayer* soundPlayer = nullptr;
    // This PC's clock (the real one when empty): the status time, and the time that passes
    // between two reads of the server's clock.
    std::function<QDateTime()> clock{};
};

// Runs a dialog with its own event loop, as the program does outside tests.
void execModal(QDialog& dialog);

} // namespace app

// The order board's window: a view of board::BoardController. It builds the widgets, shows what
// the controller says and hands it the cook's touches and keys; it holds no selection, no timer
// and no wait of its own. It owns the one database connection (through the POS gateway), the INI
// component and the kitchen devices; every other window borrows them. U_OrderMain.cpp builds the
// window and runs start-up, U_OrderMainBoard.cpp shows the panels, U_OrderMainOrders.cpp wires
// the keys, U_OrderMainOptions.cpp the options window. Start-up happens in two steps: the caller
// runs FormCreate() and shows the window only when it returns true; showing it the first time
// runs FormShow().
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
    // Starts the board: the options, the business date and the refresh, as their answers come.
    void FormShow();
    void btnCloseClick();
    void btnMinimizeImageDblClick();

    // The cook's keys and touches, handed to the controller.
    void btnStopClick();
    // Paging: tag 1 previous, tag 2 next (board::PageTurn).
    void btnPreClick(int tag);
    void btnOptionClick();
    // A refresh now.
    void OrderWaitDataShow();

    [[nodiscard]] board::BoardController& controller() { return *m_controller; }
    [[nodiscard]] pos::PosGateway& gateway() { return *m_gateway; }
    [[nodiscard]] db::Worker& connection() { return ZConnection; }
    [[nodiscard]] TIniInfo& mainConfig() { return MainConfig; }
    [[nodiscard]] const board::BoardState& state() const { return m_controller->state(); }
    [[nodiscard]] const QString& businessDate() const { return m_controller->businessDate(); }
    [[nodiscard]] int selectedPanel() const { return m_controller->selection().panel; }
    [[nodiscard]] bool updateHandOff() const { return m_updateHandOff; }
    [[nodiscard]] const app::SkinImages& skinImages() const { return m_skinImages; }
    [[nodiscard]] QTimer* timerData() const { return m_controller->refreshTimer(); }
    [[nodiscard]] QTimer* timerWait() const { return m_controller->touchTimer(); }
    [[nodiscard]] const QString& stationName() const { return m_seams.stationName; }
    [[nodiscard]] const options::KitchenOptions& kitchenOptions() const {
        return m_controller->options();
    }
    [[nodiscard]] const QString& printerHandshake() const {
        return m_controller->printerHandshake();
    }
    [[nodiscard]] bool refreshPending() const { return m_controller->refreshPending(); }
    [[nodiscard]] const board::RefreshHealth& refreshHealth() const {
        return m_controller->health();
    }
    // The rows of the order list that the last refresh asked for.
    [[nodiscard]] const board::PageWindow& pageWindow() const { return m_controller->pageWindow(); }
    // Order panel 1 to 6; null before the panels are built.
    [[nodiscard]] board::TFrame1* orderPanel(int number) const;

    // The frame around the selected panel; hidden while nothing is selected.
    [[nodiscard]] QWidget* selectionFrame() const { return m_selectionFrame; }

protected:
    void showEvent(QShowEvent* event) override;
    // The key map's keys (Config.Ini [KEYS]) go to the controller. They reach this window only
    // while it is in front: a dialog or the table board takes its own keys.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void centreOnScreen();
    void wireController();
    void setStatus(const QString& text, const QColor& colour);
    [[nodiscard]] QString readServerConfig();
    void endForUnreachableServer();
    void applyPanelLayout(const board::PanelLayout& layout);
    void showSelection(int from, int to);
    void showRecall();
    // The picture of panel n when it is not the selected one: the completed view's, the
    // totals', or the board's.
    [[nodiscard]] QImage restingPicture(int panel) const;
    void showView(bool completedView);

    // Start-up steps that other parts of the board own; each runs at its fixed point.
    [[nodiscard]] bool CheckForUpdate();
    void OrderPanelCreate();
    void ShowSkinImages();
    void OpenPagerPort();
    void PrepareSoundFolder();

    app::MainWindowSeams m_seams;
    platform::MessageSink& m_messages;

    // The database connection, on a thread of its own, and the board's work on it.
    db::Worker ZConnection;
    pos::PosGateway* m_gateway;
    TIniInfo MainConfig;
    // The pager and the printer, on threads of their own.
    devices::DeviceThread* m_devices;

    std::unique_ptr<platform::SoundPlayer> m_ownSoundPlayer;
    board::BoardController* m_controller;
    bool m_updateHandOff = false;
    bool m_shown = false;
    app::SkinImages m_skinImages;
    // For the installer in the options window: the station's rows found only under another
    // spelling of its name (the start-up check); empty when none were.
    QString m_stationNameNote;

    QList<QWidget*> m_orderHosts;
    QList<board::TFrame1*> m_orderPanels;
    QWidget* m_selectionFrame = nullptr;

    QLabel* Image1 = nullptr;
    QLabel* lbTitle = nullptr;
    platform::ClickableLabel* btnMinimizeImage = nullptr;
    QLabel* EdDate = nullptr;
    QLabel* TimeLabel = nullptr;
    QLabel* PrinterLabel = nullptr;
    QLineEdit* edBellNo = nullptr;
    QPushButton* btnBellSend = nullptr;
    QPushButton* btnBellDelete = nullptr;
    platform::FlatButton* btnStop = nullptr;
    // In the completed-orders view, in the scan switch's place: the recall list.
    platform::FlatButton* btnRecall = nullptr;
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
    // The item keys of the selected line: cancel (1), done (2), delete (3).
    void ItemButtonClick(int panelNumber, int code);
    // The complete-order key of panel n.
    void OrderCompleteClick(int panelNumber);
    // Between the open orders and the completed-orders view.
    void btnFinishClick();
    // An action waits for its answer; the item and complete keys wait for it.
    [[nodiscard]] bool actionRunning() const { return m_controller->actionRunning(); }
    [[nodiscard]] const QString& selectedSale() const {
        return m_controller->selection().sale.salSeq;
    }

private:
    void wireOrderActions(board::TFrame1& panel);

    // Kitchen devices (U_OrderMainDevices.cpp).
public:
    // The pager: the call box's keys, the number caption of order panel 1 to 6, one call ("1"
    // call, "2" cancel). A failed call shows its message.
    void btnBellSendClick();
    void btnBellDeleteClick();
    void Label1Click(int panelNumber);
    void CallPager(const QString& number, const QString& mode);

private:
    // The printer's state under the clock: a run in progress, or the last run that failed.
    void showPrinterState();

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
