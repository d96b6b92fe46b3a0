#pragma once

#include "tables/TableDialogSeams.h"

#include <QDialog>

class QLabel;
class QTableWidget;
namespace platform {
class FlatButton;
}

// Renames and deletes the store's tables. The list shows every table with its current name and
// a column for the new one; saving writes the rows that got a new name and closes with OK,
// deleting removes the selected table at once. Closing stores nothing.
class TfmTblChange final : public QDialog {
    Q_OBJECT
public:
    static constexpr int designWidth = 572;
    static constexpr int designHeight = 564;
    enum Column { ColTblNo, ColTblNm, ColNewName, ColumnCount };

    explicit TfmTblChange(TableDialogSeams seams, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmTblChange)

    void TblNameList();
    void DBAdvGrid1EditCellDone(int row);
    void btnSaveClick();
    void btnDeleteClick();
    void btnCloseClick();

    QLabel* Image1;
    QTableWidget* DBAdvGrid1;
    platform::FlatButton* btnSave;
    platform::FlatButton* btnDelete;
    platform::FlatButton* btnClose;

private:
    // Ends an edit still open in the grid, keeping what was typed.
    void commitEdit();

    TableDialogSeams m_seams;
};
