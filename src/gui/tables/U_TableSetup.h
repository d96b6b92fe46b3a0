#pragma once

#include "tables/TableDialogSeams.h"

#include <QDialog>

class QLabel;
class QSpinBox;
class QWidget;
namespace platform {
class FlatButton;
}

// The table setup: recreates the store's table list with a given number of tables and leads to
// the renaming dialog and to the elapsed-time colour settings. The board rebuilds its tiles
// after it closes, whatever the result.
class TfmTableSetup final : public QDialog {
    Q_OBJECT
public:
    static constexpr int designWidth = 572;
    static constexpr int designHeight = 272;

    // tableCount: the board's current number of tables, the first value of the count field.
    TfmTableSetup(TableDialogSeams seams, int tableCount, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmTableSetup)

    void btnTableSetClick();
    void btnTblSetAddClick();
    void btnTblSetCancelClick();
    void btnTableNameClick();
    void btnTableTimeClick();
    void btnCloseClick();
    void TableSettingAdd();
    void CloseCountPanel();

    QLabel* Image1;
    platform::FlatButton* btnTableSet;
    platform::FlatButton* btnTableName;
    platform::FlatButton* btnTableTime;
    platform::FlatButton* btnClose;
    QWidget* pblTableSet;
    QLabel* Image2;
    QSpinBox* edTableSet;
    platform::FlatButton* btnTblSetAdd;
    platform::FlatButton* btnTblSetCancel;

private:
    TableDialogSeams m_seams;
    int m_tableCount;
};
