/*
 * Runs the table setup dialog: three top buttons, a close button and a count panel that stays
 * hidden until it is asked for. The count button shows the panel and disables the four top
 * buttons; CloseCountPanel enables them again and hides the panel. The add button checks the
 * number and asks the POS gateway to recreate the tables, and the panel stays open until the
 * gateway's answer arrives. The naming and time buttons build their dialogs with the same seams
 * and run them through runModal. m_tableCount seeds the count field and is replaced after a
 * successful recreate.
 */
#include "tables/U_TableSetup.h"

#include "platform/Artwork.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/Widgets.h"
#include "pos/PosGateway.h"
#include "tables/TableSetupData.h"
#include "tables/TableSetupStatements.h"
#include "tables/TableTexts.h"
#include "tables/U_TableTimeSet.h"
#include "tables/U_TblChange.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

using platform::place;

TfmTableSetup::TfmTableSetup(TableDialogSeams seams, int tableCount, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Image1(place(new QLabel(this), "Image1", {0, 0, designWidth, designHeight}))
    , btnTableSet(place(new platform::FlatButton(this), "btnTableSet", {16, 112, 165, 116}))
    , btnTableName(place(new platform::FlatButton(this), "btnTableName", {204, 112, 165, 116}))
    , btnTableTime(place(new platform::FlatButton(this), "btnTableTime", {390, 112, 165, 116}))
    , btnClose(place(new platform::FlatButton(this), "btnClose", {498, 15, 61, 61}))
    , pblTableSet(place(new QWidget(this), "pblTableSet", {0, 0, 354, 252}))
    , Image2(place(new QLabel(pblTableSet), "Image2", {0, 0, 354, 252}))
    , edTableSet(place(new QSpinBox(pblTableSet), "edTableSet", {110, 108, 133, 36}))
    , btnTblSetAdd(
          place(new platform::FlatButton(pblTableSet), "btnTblSetAdd", {105, 177, 179, 61}))
    , btnTblSetCancel(
          place(new platform::FlatButton(pblTableSet), "btnTblSetCancel", {279, 12, 62, 61}))
    , m_seams(std::move(seams))
    , m_tableCount(tableCount) {
    setObjectName(QStringLiteral("fmTableSetup"));
    setWindowTitle(QStringLiteral("셋팅"));
    Image1->setPixmap(platform::artwork::render(tables::artwork::tableSetup));
    // The dialog takes the artwork's size, or the 572x272 design size when no pixmap renders.
    setFixedSize(Image1->pixmap().isNull() ? QSize(designWidth, designHeight)
                                           : Image1->pixmap().deviceIndependentSize().toSize());

    Image2->setPixmap(platform::artwork::render(tables::artwork::tableCount));
    // Centres the panel on the dialog's final size. For 572x272 that gives (286 - 177, 136 - 126)
    // = (109, 10).
    pblTableSet->move(width() / 2 - pblTableSet->width() / 2,
                      height() / 2 - pblTableSet->height() / 2);
    pblTableSet->hide();
    // The spin box limits what can be typed, and TableSettingAdd checks the count again with
    // tableCountAccepted.
    edTableSet->setRange(1, tables::maxTableCountInput);
    edTableSet->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edTableSet->setAlignment(Qt::AlignCenter);
    edTableSet->setFont(platform::pixelFont(QStringLiteral("굴림체"), 32, false));
    edTableSet->setStyleSheet(
        QStringLiteral("QSpinBox { background: #f8f8f8; border: 1px solid #9aa5b8; }"));
    // Keeps the panel's buttons above its background picture.
    btnTblSetAdd->raise();
    btnTblSetCancel->raise();

    connect(btnTableSet, &QPushButton::clicked, this, &TfmTableSetup::btnTableSetClick);
    connect(btnTableName, &QPushButton::clicked, this, &TfmTableSetup::btnTableNameClick);
    connect(btnTableTime, &QPushButton::clicked, this, &TfmTableSetup::btnTableTimeClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmTableSetup::btnCloseClick);
    connect(btnTblSetAdd, &QPushButton::clicked, this, &TfmTableSetup::btnTblSetAddClick);
    connect(btnTblSetCancel, &QPushButton::clicked, this, &TfmTableSetup::btnTblSetCancelClick);
}

void TfmTableSetup::btnTableSetClick() {
    pblTableSet->show();
    pblTableSet->raise();
    // With the top buttons disabled, the panel can only be left through add or cancel.
    for (platform::FlatButton* button : {btnTableSet, btnTableName, btnTableTime, btnClose})
        button->setEnabled(false);
    // The field shows the count the board passed in, or the last count saved in this dialog.
    edTableSet->setValue(m_tableCount);
    edTableSet->setFocus();
    edTableSet->selectAll();
}

void TfmTableSetup::btnTblSetAddClick() {
    TableSettingAdd();
}

void TfmTableSetup::btnTblSetCancelClick() {
    CloseCountPanel();
}

void TfmTableSetup::CloseCountPanel() {
    for (platform::FlatButton* button : {btnTableSet, btnTableName, btnTableTime, btnClose})
        button->setEnabled(true);
    pblTableSet->hide();
}

// Recreating the list replaces every table name by its three-digit number; the count panel
// closes whatever the outcome, when the POS answered.
void TfmTableSetup::TableSettingAdd() {
    // cleanText drops any prefix or suffix. Empty text fails toInt, so it takes the error branch
    // below.
    const QString text = edTableSet->cleanText().trimmed();
    bool isNumber = false;
    const int count = text.toInt(&isNumber);
    if (!isNumber) {
        m_seams.messages->error(tables::texts::tableSettingAddFailed +
                                QStringLiteral("'%1' is not a valid integer value").arg(text));
    } else if (!tables::tableCountAccepted(count)) {
        m_seams.messages->information(tables::texts::checkTableCount.toString());
    } else {
        // Disabling the whole dialog while the POS works blocks a second add and the close button.
        setEnabled(false);
        m_seams.gateway->recreateTables(
            count, [self = QPointer<TfmTableSetup>(this), count](pos::Answer<pos::Written> answer) {
                // If the dialog was destroyed before the answer came, the QPointer is null and the
                // answer is ignored.
                if (!self)
                    return;
                self->setEnabled(true);
                if (answer.error) {
                    self->m_seams.messages->error(
                        answer.error->shownAs(tables::texts::tableSettingAddFailed));
                } else {
                    // Remembered so that reopening the panel starts from the new count.
                    self->m_tableCount = count;
                    self->m_seams.messages->information(tables::texts::tablesSaved.toString());
                }
                self->CloseCountPanel();
            });
        // The panel is closed by the answer callback, not here.
        return;
    }
    // A non-numeric or refused count shows its message and closes the panel right away.
    CloseCountPanel();
}

void TfmTableSetup::btnTableNameClick() {
    // The child dialog lives on the stack for the length of runModal and gets the same seams as
    // this dialog.
    TfmTblChange dialog(m_seams, this);
    m_seams.runModal(dialog);
}

void TfmTableSetup::btnTableTimeClick() {
    TfmTableTimeSet dialog(m_seams, this);
    m_seams.runModal(dialog);
}

void TfmTableSetup::btnCloseClick() {
    reject();
}
