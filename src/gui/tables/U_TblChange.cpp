/*
 * Shows the store's tables in a grid with three columns: a hidden table number, the current name
 * and an editable new name. The grid fills in when the gateway answers. Saving sends each row's
 * number and new name, then closes with OK once the write succeeds. Deleting first asks the
 * gateway for open tags, then deletes the table and reloads the list. While a write waits, the
 * dialog is disabled. Every answer handler holds the dialog through a QPointer, so an answer
 * arriving after the dialog is gone does nothing, and m_listRead keeps saving off until a list has
 * been shown.
 */
#include "tables/U_TblChange.h"

#include "platform/Artwork.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/Widgets.h"
#include "pos/PosGateway.h"
#include "tables/TableSetupStatements.h"
#include "tables/TableTexts.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>

using platform::place;

namespace {

// Both header captions and the old-name cells use this 16-pixel face; only the headers use the
// bold version.
QFont nanum(bool bold) {
    return platform::pixelFont(QStringLiteral("나눔고딕"), 16, bold);
}

QTableWidgetItem* headerItem(const QString& text, const QColor& colour) {
    auto* item = new QTableWidgetItem(text);
    item->setForeground(colour);
    item->setFont(nanum(true));
    return item;
}

} // namespace

TfmTblChange::TfmTblChange(TableDialogSeams seams, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Image1(place(new QLabel(this), "Image1", {0, 0, designWidth, designHeight}))
    , DBAdvGrid1(place(new QTableWidget(this), "DBAdvGrid1", {14, 91, 543, 376}))
    , btnSave(place(new platform::FlatButton(this), "btnSave", {374, 482, 177, 60}))
    , btnDelete(place(new platform::FlatButton(this), "btnDelete", {191, 484, 176, 58}))
    , btnClose(place(new platform::FlatButton(this), "btnClose", {497, 15, 62, 61}))
    , m_seams(std::move(seams)) {
    setObjectName(QStringLiteral("fmTblChange"));
    setWindowTitle(QStringLiteral("테이블명칭변경"));
    Image1->setPixmap(platform::artwork::render(tables::artwork::tableNames));
    // When the artwork does not render, render returns a null pixmap and the dialog keeps the
    // design size.
    setFixedSize(Image1->pixmap().isNull() ? QSize(designWidth, designHeight)
                                           : Image1->pixmap().deviceIndependentSize().toSize());

    DBAdvGrid1->setColumnCount(ColumnCount);
    DBAdvGrid1->setFont(platform::pixelFont(QStringLiteral("굴림체"), 16, false));
    DBAdvGrid1->setWordWrap(false);
    DBAdvGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only new-name cells are editable, because showList gives the other two columns no
    // ItemIsEditable flag. With CurrentChanged among the triggers, moving onto a new-name cell is
    // enough to start editing it.
    DBAdvGrid1->setEditTriggers(
        QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
        QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    DBAdvGrid1->verticalHeader()->hide();
    DBAdvGrid1->verticalHeader()->setDefaultSectionSize(35);
    DBAdvGrid1->horizontalHeader()->setFixedHeight(35);
    DBAdvGrid1->setHorizontalHeaderItem(ColTblNo, new QTableWidgetItem);
    DBAdvGrid1->setHorizontalHeaderItem(
        ColTblNm, headerItem(QStringLiteral("기존 좌석명"), QColor(0x00, 0xa0, 0xe9)));
    DBAdvGrid1->setHorizontalHeaderItem(ColNewName,
                                        headerItem(QStringLiteral("변경 좌석명"), Qt::red));
    // The number column is hidden, but save and delete still read it as the key of each row.
    DBAdvGrid1->setColumnWidth(ColTblNo, 0);
    DBAdvGrid1->setColumnHidden(ColTblNo, true);
    DBAdvGrid1->setColumnWidth(ColTblNm, 260);
    DBAdvGrid1->setColumnWidth(ColNewName, 260);
    // A name typed and confirmed moves on to the next row, so that names go in row after row.
    connect(DBAdvGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { DBAdvGrid1EditCellDone(DBAdvGrid1->currentRow()); });

    connect(btnSave, &QPushButton::clicked, this, &TfmTblChange::btnSaveClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfmTblChange::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmTblChange::btnCloseClick);
    TblNameList();
}

// The list fills in when its answer comes.
void TfmTblChange::TblNameList() {
    // Emptying the grid and clearing m_listRead first means save does nothing and delete finds no
    // row until the new answer is shown.
    DBAdvGrid1->setRowCount(0);
    m_listRead = false;
    m_seams.gateway->readTableList(
        [self = QPointer<TfmTblChange>(this)](pos::Answer<QList<tables::TableRow>> answer) {
            if (self)
                self->showList(answer);
        });
}

void TfmTblChange::showList(const pos::Answer<QList<tables::TableRow>>& answer) {
    // On a failure the grid stays empty and m_listRead stays false, so a later save is ignored.
    if (answer.error) {
        m_seams.messages->error(answer.error->shownAs(tables::texts::tableNameListFailed));
        return;
    }
    // Rows match the answer one to one, so row r reads answer.value[r].
    DBAdvGrid1->setRowCount(static_cast<int>(answer.value.size()));
    for (int r = 0; r < DBAdvGrid1->rowCount(); ++r) {
        const tables::TableRow& table = answer.value[r];
        auto* number = new QTableWidgetItem(table.tblNo);
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        DBAdvGrid1->setItem(r, ColTblNo, number);
        auto* name = new QTableWidgetItem(table.tblNm);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setFont(nanum(false));
        name->setForeground(Qt::black);
        DBAdvGrid1->setItem(r, ColTblNm, name);
        // A fresh item with default flags, the only editable cell of the row.
        DBAdvGrid1->setItem(r, ColNewName, new QTableWidgetItem);
    }
    // As with a freshly opened list, the first row is the current one.
    if (DBAdvGrid1->rowCount() > 0)
        DBAdvGrid1->setCurrentCell(0, ColNewName, QItemSelectionModel::NoUpdate);
    // Set only after every row is in place.
    m_listRead = true;
}

void TfmTblChange::DBAdvGrid1EditCellDone(int row) {
    // The last row has no next one. With 3 rows, finishing row 2 gives 3, which is not below 3, so
    // the current cell stays put. A negative row from an empty grid is ignored too.
    if (row >= 0 && row + 1 < DBAdvGrid1->rowCount())
        DBAdvGrid1->setCurrentCell(row + 1, ColNewName);
}

void TfmTblChange::commitEdit() {
    // Moving the current cell away commits and closes an open editor.
    const QModelIndex current = DBAdvGrid1->currentIndex();
    // NoUpdate leaves the selection untouched. Only the current index goes away and then comes
    // back to the same cell.
    DBAdvGrid1->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    DBAdvGrid1->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

// Each row is renamed by its own table number, so that a gap left by a deleted table does not
// send a name to the wrong table. The dialog waits for the answer disabled, and closes with OK
// when the names were saved.
void TfmTblChange::btnSaveClick() {
    // Ignored before a list has been shown, and while an earlier write is still waiting, which
    // would otherwise send a second request.
    if (!m_listRead || !isEnabled())
        return;
    commitEdit();
    QList<tables::statements::TableRename> rows;
    // Every row goes in, in grid order, with whatever text its new-name cell holds.
    for (int r = 0; r < DBAdvGrid1->rowCount(); ++r)
        rows.append(
            {DBAdvGrid1->item(r, ColTblNo)->text(), DBAdvGrid1->item(r, ColNewName)->text()});
    // The whenWritten handler enables the dialog again, whatever the answer.
    setEnabled(false);
    m_seams.gateway->renameTables(rows,
                                  whenWritten(tables::texts::tablesRenamed, &TfmTblChange::accept));
}

// Deletes the selected table. A table whose guests still have open tags is deleted only after
// the cook confirms it, by its name and the number of those tags; others at once.
void TfmTblChange::btnDeleteClick() {
    // currentRow is -1 when the grid is empty or no cell is current.
    const int row = DBAdvGrid1->currentRow();
    if (row < 0 || !isEnabled())
        return;
    const QString table = DBAdvGrid1->item(row, ColTblNo)->text();
    const QString name = DBAdvGrid1->item(row, ColTblNm)->text();
    // A row without a table number is never sent to the gateway.
    if (table.trimmed().isEmpty())
        return;
    // Each path below enables the dialog again: directly on an error or a Cancel, or through
    // whenWritten after the delete.
    setEnabled(false);
    m_seams.gateway->countOpenTags(
        m_seams.businessDate, table,
        [self = QPointer<TfmTblChange>(this), table, name](pos::Answer<qint64> open) {
            if (!self)
                return;
            if (open.error) {
                self->setEnabled(true);
                self->m_seams.messages->error(
                    open.error->shownAs(tables::texts::tableNameListFailed));
                return;
            }
            // No question is asked when no tags are open on the table. A positive count shows the
            // name and the count, and only OK goes on to delete.
            if (open.value > 0 && !self->m_seams.messages->askOkCancel(
                                      platform::MessageIcon::Warning,
                                      tables::texts::askDeleteOccupied(name, open.value))) {
                self->setEnabled(true);
                return;
            }
            self->deleteTable(table);
        });
}

void TfmTblChange::deleteTable(const QString& table) {
    // On success TblNameList runs, which reloads the grid so the deleted row disappears.
    m_seams.gateway->deleteTable(
        table, whenWritten(tables::texts::tableDeleted, &TfmTblChange::TblNameList));
}

std::function<void(pos::Answer<pos::Written>)>
TfmTblChange::whenWritten(QStringView done, void (TfmTblChange::*then)()) {
    // done is copied into an owned string, since the view passed in need not outlive this call,
    // while the handler runs later.
    return [self = QPointer<TfmTblChange>(this), done = done.toString(),
            then](pos::Answer<pos::Written> answer) {
        if (!self)
            return;
        // Enabled again before any message, for success and failure alike.
        self->setEnabled(true);
        if (answer.error) {
            self->m_seams.messages->error(
                answer.error->shownAs(tables::texts::tableNameListFailed));
            return;
        }
        // The information box is modal, so the next step runs only after it is closed: accept
        // after a save, a fresh list after a delete.
        self->m_seams.messages->information(done);
        (self.data()->*then)();
    };
}

void TfmTblChange::btnCloseClick() {
    // Nothing is written, and any names typed are dropped.
    reject();
}
