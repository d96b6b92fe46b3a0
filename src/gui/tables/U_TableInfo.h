#pragma once

#include "tables/PanelVesk.h"
#include "tables/TableBoardData.h"
#include "tables/TableDialogSeams.h"
#include "tables/TableRules.h"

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
namespace db {
class Worker;
}
namespace platform {
class ClickableLabel;
class FlatButton;
class MessageSink;
} // namespace platform

// What the table board takes from the main window: the connection, the station, the business
// date, where messages go, the INI component, how a modal dialog is run and how the pager is
// called (number, mode "1" call).
struct TableBoardSeams {
    db::Worker* connection = nullptr;
    QString stationName{};
    QString businessDate{};
    platform::MessageSink* messages = nullptr;
    TIniInfo* mainConfig = nullptr;
    std::function<void(QDialog&)> runModal{};
    std::function<void(const QString&, const QString&)> callPager{};
};

// The table board: one tile per table of the store, occupied tiles with the minutes since the
// guest sat down and the kitchen items, coloured by elapsed-time band; the counts, the legend and
// the first eight waiting guests at the right. Laid over the order board, which keeps running.
class TfmTableInfo final : public QWidget {
    Q_OBJECT
public:
    explicit TfmTableInfo(TableBoardSeams seams, QWidget* parent = nullptr);
    ~TfmTableInfo() override;
    Q_DISABLE_COPY_MOVE(TfmTableInfo)

    void FormShow();
    void LoadTimeBands();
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
    [[nodiscard]] int tableCount() const { return TableCount; }
    [[nodiscard]] int usedCount() const { return UsedCount; }
    [[nodiscard]] int waitCount() const { return WaitCount; }
    [[nodiscard]] const tables::TableGeometry& geometry() const { return m_geometry; }
    [[nodiscard]] const std::array<int, 4>& bandCounts() const { return BandCounts; }
    [[nodiscard]] QLabel* waitSlot(int slot) const { return m_waitSlots[slot - 1]; }
    [[nodiscard]] QLabel* countLabel(int index) const; // 0 max, 1 used, 2 empty, 3 waiting
    [[nodiscard]] QTimer* timer1() const { return Timer1; }
    [[nodiscard]] QTimer* timer2() const { return Timer2; }
    [[nodiscard]] QTimer* timer3() const { return Timer3; }
    [[nodiscard]] int dialogBusy() const { return DialogBusy; }
    [[nodiscard]] const QString& pressedTable() const { return PressedTable; }
    [[nodiscard]] bool refreshPending() const { return m_refreshPending; }
    [[nodiscard]] QScrollArea* scrollBox() const { return ScrollBox1; }
    [[nodiscard]] QMenu* popupMenu() const { return PopupMenu1; }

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
    void TableInfo();
    void applyRefresh(const tables::TableRefreshResult& result);
    [[nodiscard]] TableDialogSeams dialogSeams() const;

    TableBoardSeams m_seams;
    tables::TableGeometry m_geometry;
    tables::TimeBands m_bands{};
    int TableCount = 0;
    // Each tile's own table number (Tbl_No), in tile order.
    QStringList m_tableNumbers;
    int UsedCount = 0;
    int WaitCount = 0;
    std::array<int, 4> BandCounts{};
    int DialogBusy = 0;
    QString PressedTable;
    bool m_shown = false;
    bool m_refreshPending = false;
    bool m_refreshFailing = false;
    bool m_settingsOpen = false; // the setup or renaming dialog is open: no refresh
    quint64 m_generation = 0;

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
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;
    TfmTableOrderView* m_orderView = nullptr;
};
