#pragma once

#include "app/SkinImages.h"
#include "app/U_IniInfo.h"
#include "db/Connection.h"

#include <QString>
#include <QWidget>

#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace platform {
class FlatButton;
class MessageSink;
class PictureBox;
} // namespace platform

namespace app {

// What the main window takes from outside: where the program lives, where its messages go,
// and how a modal dialog is run (tests answer dialogs instead of showing them).
struct MainWindowSeams {
    QString programFolder;
    platform::MessageSink* messages = nullptr;
    std::function<void(QDialog&)> runModal;
};

// Runs a dialog with its own event loop, as the program does outside tests.
void execModal(QDialog& dialog);

} // namespace app

// The order board. It owns the one database connection, the INI component and the board's
// timers and state; every other window borrows them. Start-up happens in two steps: the caller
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
    // Reads the business date and starts the refresh, or leaves the board idle.
    void FormShow();
    void btnCloseClick();
    void btnMinimizeImageDblClick();
    void TimerDataTimer();

    [[nodiscard]] db::Connection& connection() { return ZConnection; }
    [[nodiscard]] TIniInfo& mainConfig() { return MainConfig; }
    [[nodiscard]] const QString& orderType() const { return m_orderType; }
    [[nodiscard]] const QString& businessDate() const { return m_businessDate; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int selectedPanel() const { return m_selectedPanel; }
    [[nodiscard]] int paidOrderCount() const { return m_paidOrderCount; }
    [[nodiscard]] bool updateHandOff() const { return m_updateHandOff; }
    [[nodiscard]] const app::SkinImages& skinImages() const { return m_skinImages; }
    [[nodiscard]] QTimer* timerData() const { return TimerData; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void centreOnScreen();
    [[nodiscard]] bool scanning() const;
    void readServerKeys(QString& serverName);
    void endForUnreachableServer();

    // Start-up steps that other parts of the board own; each runs at its fixed point.
    [[nodiscard]] bool CheckForUpdate();
    void OrderPanelCreate();
    void ShowSkinImages();
    void LoadKitchenOptions();
    void OpenPagerPort();
    void PrepareSoundFolder();
    void CreatePrintQueue();
    void OrderWaitDataShow();

    app::MainWindowSeams m_seams;
    platform::MessageSink& m_messages;

    db::Connection ZConnection;
    TIniInfo MainConfig;
    QTimer* TimerData;
    QTimer* TimerWait;
    QTimer* TimerPrint;

    QString m_orderType = QStringLiteral("0");
    QString m_businessDate;
    int m_currentPage = 1;
    int m_selectedPanel = 0;
    int m_paidOrderCount = -1;
    bool m_updateHandOff = false;
    bool m_shown = false;
    app::SkinImages m_skinImages;

    QLabel* Image1 = nullptr;
    QLabel* lbTitle = nullptr;
    platform::PictureBox* btnMinimizeImage = nullptr;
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
};
