#pragma once

#include "tables/PanelVesk.h"
#include "tables/TableBoardController.h"
#include "tables/TableBoardData.h"
#include "tables/TableDialogSeams.h"
#include "tables/TableRules.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTimer;
class TIniInfo;
class TfmTableOrderView;
namespace pos {
class PosGateway;
}
namespace platform {
class ClickableLabel;
class FlatButton;
class MessageSink;
} // namespace platform

// What the table board takes from the main window: the POS, the station, the business date,
// where messages go, the INI component, how a modal dialog is run, how the pager is called
// (number, mode "1" call) and, for tests, the clock (see tables::TableControllerSeams).
struct TableBoardSeams {
    pos::PosGateway* gateway = nullptr;
    QString stationName{};
    QString businessDate{};
    platform::MessageSink* messages = nullptr;
    TIniInfo* mainConfig = nullptr;
    std::function<void(QDialog&)> runModal{};
    std::function<void(const QString&, const QString&)> callPager{};
    std::function<QDateTime()> clock{};
};

// The table board: one tile per table of the store, occupied tiles with the minutes since the
// guest sat down and the kitchen items, coloured by elapsed-time band; the counts, the legend and
// the first eight waiting guests at the right. Laid over the order board, which keeps running.
// A view of tables::TableBoardController: it shows what the controller read and hands it the
// cook's presses.
class TfmTableInfo final : public QWidget {
    Q_OBJECT
public:
    explicit TfmTableInfo(TableBoardSeams seams, QWidget* parent = nullptr);
    ~TfmTableInfo() override;
    Q_DISABLE_COPY_MOVE(TfmTableInfo)

    void FormShow();
    // The bands and the tiles anew, as after the setup dialog.
    void TableRead();
    void Timer1Timer();
    void btnPrevClick();
    void btnNextClick();
    void btnCloseClick();
    void Timer2Timer();
    void Timer3Timer();
    void VacateTable(const QString& table);
    void ShowTableOrders(const QString& table);
    void WaitLabelDblClick(int slot);
    // The settings button: the table setup, then the tiles and bands anew.
    void btnTblSettingClick();
    // The context menu's "테이블 명칭 변경": the renaming dialog; the tiles anew after a save.
    void TableNameClick();

    [[nodiscard]] QList<tables::TPanelVesk*> tiles() const;
    [[nodiscard]] tables::TPanelVesk* tile(int position) const;
    [[nodiscard]] tables::TableBoardController& controller() { return *m_controller; }
    [[nodiscard]] int tableCount() const { return m_controller->tableCount(); }
    [[nodiscard]] int usedCount() const { return m_controller->usedCount(); }
    [[nodiscard]] int waitCount() const { return static_cast<int>(m_controller->waiting().size()); }
    [[nodiscard]] const tables::TableGeometry& geometry() const { return m_controller->geometry(); }
    [[nodiscard]] const std::array<int, 4>& bandCounts() const {
        return m_controller->bandCounts();
    }
    [[nodiscard]] QLabel* waitSlot(int slot) const { return m_waitSlots[slot - 1]; }
    [[nodiscard]] QLabel* countLabel(int index) const; // 0 max, 1 used, 2 empty, 3 waiting
    [[nodiscard]] QTimer* timer1() const { return m_controller->refreshTimer(); }
    [[nodiscard]] QTimer* timer2() const { return m_controller->longPressTimer(); }
    [[nodiscard]] QTimer* timer3() const { return m_controller->reArmTimer(); }
    [[nodiscard]] int dialogBusy() const { return m_controller->dialogBusy(); }
    [[nodiscard]] const QString& pressedTable() const { return m_controller->pressedTable(); }
    [[nodiscard]] bool refreshPending() const { return m_controller->refreshPending(); }
    [[nodiscard]] QScrollArea* scrollBox() const { return ScrollBox1; }
    [[nodiscard]] QMenu* popupMenu() const { return PopupMenu1; }
    [[nodiscard]] TfmTableOrderView* orderView() const { return m_orderView; }

    // The tile handlers (public so that tests can press a tile as a finger does).
    void TileMouseDown(tables::TPanelVesk* tile);
    void TileMouseUp();
    void DoubleClick(tables::TPanelVesk* tile);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildControls();
    void ClearTiles();
    void buildTiles();
    void showBands();
    void showBoard();
    void showCounts();
    void showTableOrders(const QString& table, const db::ResultSet& rows);
    [[nodiscard]] int position(const tables::TPanelVesk* tile) const;
    [[nodiscard]] TableDialogSeams dialogSeams() const;

    TableBoardSeams m_seams;
    tables::TableBoardController* m_controller;
    bool m_shown = false;

    QLabel* Image1;
    QLabel* lbTitle;
    QLabel* EdDate;
    QLabel* TimeLabel;
    platform::FlatButton* btnPrev;
    platform::FlatButton* btnNext;
    platform::FlatButton* btnTblSetting;
    platform::FlatButton* btnClose;
    platform::ClickableLabel* btnMinimizeImage;
    QScrollArea* ScrollBox1;
    QWidget* m_grid;
    QLabel* lbMaxTable;
    QLabel* lbUseTable;
    QLabel* lbEmptyTable;
    QLabel* lbWaitTable;
    std::array<QLabel*, 4> pnlTime{};
    std::array<QLabel*, 4> edTimeCount{};
    std::array<QLabel*, 4> edTimeMinutes{};
    std::array<QLabel*, tables::waitingSlots> m_waitSlots{};
    QLineEdit* edFocus;
    QMenu* PopupMenu1;
    TfmTableOrderView* m_orderView = nullptr;
};
