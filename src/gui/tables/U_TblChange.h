#pragma once

#include "pos/PosError.h"
#include "tables/TableBoardData.h"
#include "tables/TableDialogSeams.h"

#include <QDialog>

#include <functional>

class QLabel;
class QTableWidget;
namespace platform {
class FlatButton;
}

// Renames and deletes the store's tables. The list shows every table with its current name and
// a column for the new one, filled in when the POS answers; saving writes the rows that got a
// new name and closes with OK; deleting removes the selected table, after a question when
// guests still hold tags of it. Closing stores nothing.
class TfmTblChange final : public QDialog {
    Q_OBJECT
public:
    static constexpr int designWidth = 572;
    static constexpr int designHeight = 564;
    enum Column { ColTblNo, ColTblNm, ColNewName, ColumnCount };

    explicit TfmTblChange(TableDialogSeams seams, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmTblChange)

    void TblNameList();
    [[nodiscard]] bool listRead() const { return m_listRead; }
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
    void showList(const pos::Answer<QList<tables::TableRow>>& answer);
    void deleteTable(const QString& table);
    // The answer of a write to the table list: the dialog usable again, a failure told, or done
    // told and then the next step.
    std::function<void(pos::Answer<pos::Written>)> whenWritten(QStringView done,
                                                               void (TfmTblChange::*then)());

    TableDialogSeams m_seams;
    bool m_listRead = false;
};
