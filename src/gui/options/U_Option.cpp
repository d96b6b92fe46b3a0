/*
 * Builds this station's options window and keeps its five option rows in OptionRows, the state
 * every handler shares. The constructor lays out the picture and keys, resets the rows, places the
 * printer-settings key and asks the POS for the stored options. buildRows then makes one check box
 * per row, fills it from the answer and enables saving. The check box, spin box and printer
 * handlers mark their row Changed, and btnSaveClick sends the rows through planOptionSave.
 */
#include "options/U_Option.h"

#include "options/OptionTexts.h"
#include "options/PrinterHandshake.h"
#include "options/U_PrintSetting.h"
#include "platform/Artwork.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/U_IniInfo.h"
#include "platform/Widgets.h"
#include "pos/PosGateway.h"
#include "posindex/StartupCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

#include <exception>

namespace {

using options::TKitchenOp;
using platform::place;

const QString nanumGothic = QStringLiteral("나눔고딕");

// Each row holds its option number, caption and kind. In buildRows, kind 1 adds a spin box, and
// kind 2 takes the stored number and text without one; the printer row keeps its port index and
// rate there.
std::array<TKitchenOp, TfmOption::rowCount> initialRows() {
    return {{
        {QStringLiteral("100"), QStringLiteral("주문 합계내역 출력 사용"), 0},
        {QStringLiteral("101"), QStringLiteral("주문번호 대신 대기번호 사용"), 0},
        {QStringLiteral("102"), QStringLiteral("대기번호 및 테이블 사용(Table Tag 사용)"), 0},
        {QStringLiteral("103"), QStringLiteral("신규 주문 들어올시 알림(선불제)"), 0},
        {QStringLiteral("104"), QStringLiteral("완료시 프린트 출력(프린트 설정필수)"), 2},
    }};
}

// Rows 0 to 8 fill the first column, later ones a second column.
QPoint rowPosition(int row, int firstLeft, int secondLeft, int top) {
    // Rows are 70 pixels apart. With the first column at left 39 and top 85, row 4 sits at (39,
    // 365), and all five rows fall in the first column.
    return row < 9 ? QPoint(firstLeft, top + 70 * row) : QPoint(secondLeft, top + 70 * (row - 9));
}

// Points as the design gives them, at the 96 dots per inch of the kitchen screens.
QFont designFont(int points) {
    // Example: 16 points become 16 * 96 / 72 = 21 pixels after integer division, 14 become 18 and
    // 12 become 16.
    return platform::pixelFont(nanumGothic, points * 96 / 72, true);
}

} // namespace

TfmOption::TfmOption(OptionDialogSeams seams, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Image1(place(new QLabel(this), "Image1", {0, 0, 1024, 768}))
    , btnSave(place(new platform::FlatButton(this), "btnSave", {677, 699, 144, 62}))
    , btnClose(place(new platform::FlatButton(this), "btnClose", {847, 698, 144, 62}))
    , m_seams(std::move(seams)) {
    setObjectName(QStringLiteral("fmOption"));
    setFixedSize(1024, 768);
    Image1->setPixmap(platform::artwork::render(platform::artwork::optionsBackground));
    connect(btnSave, &QPushButton::clicked, this, &TfmOption::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmOption::btnCloseClick);

    // SpinEditChange and OptionCheckClick ignore changes while Loading, so spin values set while
    // the rows fill in before the window shows are not counted as edits.
    Loading = true;
    OptionRows = initialRows();
    // Made before any check box exists, so it takes the printer row's computed position and stays
    // hidden; buildRows moves and shows it once the stored state is known.
    buildSettingsButton();
    // For the installer: what the board's start-up check found of the recommended POS indexes.
    place(new QLabel(posindex::optionsWindowLine(posindex::missingAtStart()), this), "LbIndexes",
          {39, 715, 560, 30});
    place(new QLabel(m_seams.stationNameNote, this), "LbStationName", {39, 685, 620, 30});
    readRows();
}

// The rows fill in when the answer comes; saving waits for them.
void TfmOption::readRows() {
    // Saving stays off until buildRows has filled the rows from the database.
    btnSave->setEnabled(false);
    m_seams.gateway->readOptions(
        m_seams.stationName,
        [self = QPointer<TfmOption>(this)](pos::Answer<options::KitchenOptions> stored) {
            if (!self)
                return;
            // On failure no rows are built and saving stays disabled.
            if (stored.error) {
                self->m_seams.messages->error(stored.error->shownAs(options::texts::loadFailed));
                return;
            }
            self->buildRows(stored.value);
        });
}

void TfmOption::buildRows(const options::KitchenOptions& stored) {
    // Each box carries its row index as "tag" and in its click handler, so the handlers find their
    // row in OptionRows and m_checkBoxes by that index.
    for (int i = 0; i < rowCount; ++i) {
        TKitchenOp& row = OptionRows.at(std::size_t(i));
        auto* box = new QCheckBox(row.Caption, this);
        box->setObjectName(u"ChkOptionBox" + row.Idx);
        box->setProperty("tag", i);
        box->setFont(designFont(16));
        box->setAutoFillBackground(true);
        box->setStyleSheet(QStringLiteral("QCheckBox { background: #f8f8f8; color: #6e6e6e; }"
                                          "QCheckBox::indicator { width: 28px; height: 28px; }"));
        box->setGeometry(QRect(rowPosition(i, 39, 533, 85), QSize(412, 40)));
        box->show();
        connect(box, &QCheckBox::clicked, this, [this, i] { OptionCheckClick(i); });
        m_checkBoxes.at(std::size_t(i)) = box;

        QSpinBox* spin = nullptr;
        if (row.Kind == 1) {
            spin = new QSpinBox(this);
            spin->setObjectName(u"SpinEdit" + row.Idx);
            spin->setProperty("tag", i);
            spin->setRange(0, 999);
            spin->setAlignment(Qt::AlignCenter);
            spin->setFont(designFont(14));
            spin->setGeometry(QRect(rowPosition(i, 431, 925, 80), QSize(65, 50)));
            connect(spin, &QSpinBox::valueChanged, this,
                    [this, i](int value) { SpinEditChange(i, value); });
            m_spinEdits.at(std::size_t(i)) = spin;
        }

        // Stored options are looked up by the row's number, so row "104" is looked up by 104.
        const options::TKitchenOpt& option = stored[row.Idx.toInt()];
        if (option.Enabled) {
            box->setChecked(true);
            row.Checked = true;
            if (spin) {
                spin->setValue(option.IntValue);
                // Read back from the spin box, so a stored value outside 0 to 999 is kept as the
                // box clamped it.
                row.IntValue = spin->value();
            } else if (row.Kind == 2) {
                row.IntValue = option.IntValue;
                row.StrValue = option.StrValue;
            }
        } else if (spin) {
            spin->setValue(row.IntValue);
        }
        if (spin)
            spin->setVisible(box->isChecked());
    }
    // The key lies on the printer row's line at left 431, inside the check box, which spans 39 to
    // 451; raise keeps it above that box.
    TempBtn4->setGeometry(431, m_checkBoxes.at(printRow)->y(), 63, 40);
    TempBtn4->setVisible(m_checkBoxes.at(printRow)->isChecked());
    TempBtn4->raise();
    btnSave->setEnabled(true);
    m_rowsRead = true;
}

void TfmOption::buildSettingsButton() {
    TempBtn4 = new QPushButton(QStringLiteral("설정"), this);
    TempBtn4->setObjectName(QStringLiteral("TempBtn4"));
    TempBtn4->setProperty("tag", 0);
    TempBtn4->setFont(designFont(12));
    const QCheckBox* printBox = m_checkBoxes.at(printRow);
    const int top = printBox ? printBox->y() : rowPosition(printRow, 39, 533, 85).y();
    TempBtn4->setGeometry(431, top, 63, 40);
    TempBtn4->setVisible(printBox && printBox->isChecked());
    connect(TempBtn4, &QPushButton::clicked, this, &TfmOption::PrintSettingClick);
}

void TfmOption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system; only a show made by the program ends
    // Loading.
    if (!event->spontaneous())
        FormShow();
}

void TfmOption::FormShow() {
    Loading = false;
}

void TfmOption::OptionCheckClick(int row) {
    if (Loading)
        return;
    TKitchenOp& option = OptionRows.at(std::size_t(row));
    const bool checked = m_checkBoxes.at(std::size_t(row))->isChecked();
    option.Checked = checked;
    if (option.Kind == 1)
        m_spinEdits.at(std::size_t(row))->setVisible(checked);
    // Set on any click, even one that returns the box to its stored state.
    option.Changed = true;
    // The settings key can only be reached while printing on completion is checked.
    if (row == printRow)
        TempBtn4->setVisible(checked);
}

void TfmOption::SpinEditChange(int row, int value) {
    if (Loading)
        return;
    OptionRows.at(std::size_t(row)).Changed = true;
    OptionRows.at(std::size_t(row)).IntValue = value;
}

void TfmOption::PrintSettingClick() {
    TIniInfo& ini = *m_seams.mainConfig;
    // A failure here is not the cook's concern: the settings simply stay as they were.
    try {
        TfmPrintSetting dialog(this);
        // The handshake comes from the INI, not the database: any stored value other than "0"
        // checks DTR/DSR.
        dialog.cbDTR->setChecked(options::readPrinterHandshake(ini) != u"0");
        TKitchenOp& printer = OptionRows.at(printRow);
        // The printer row's IntValue is the port list index, 0 for none and 3 for COM3.
        dialog.cbPort->setCurrentIndex(printer.IntValue);
        if (const std::optional<int> rate = rateIndexFor(printer.StrValue))
            dialog.cbBrau->setCurrentIndex(*rate);
        m_seams.runModal(dialog);
        // On OK, the port index and rate text go into the printer row for the next save, while the
        // handshake is written to the INI at once, without waiting for Save.
        if (dialog.result() == QDialog::Accepted) {
            printer.Changed = true;
            printer.IntValue = dialog.cbPort->currentIndex();
            printer.StrValue = dialog.cbBrau->currentText();
            options::writePrinterHandshake(ini, dialog.cbDTR->isChecked());
        }
    } catch (const std::exception&) {
    }
}

// A failed save keeps the touched rows marked, so that pressing the key again tries again
// instead of reporting a save that never happened. Given up without an answer, the save counts
// as failed: its transaction was never committed by this program.
void TfmOption::btnSaveClick() {
    // A click while a save is pending finds the window disabled and is dropped.
    if (!isEnabled())
        return;
    setEnabled(false);
    m_seams.gateway->saveOptions(
        m_seams.stationName, options::planOptionSave(OptionRows),
        [self = QPointer<TfmOption>(this)](pos::Answer<std::monostate> answer) {
            if (!self)
                return;
            if (answer.error) {
                self->m_seams.messages->error(answer.error->shownAs(options::texts::saveFailed));
                self->setEnabled(true);
                return;
            }
            for (TKitchenOp& row : self->OptionRows)
                row.Changed = false;
            self->m_seams.messages->information(options::texts::saved.toString());
            // When set, the board rereads the options that were just saved.
            if (self->m_seams.reloadOptions)
                self->m_seams.reloadOptions();
            self->setEnabled(true);
        });
}

void TfmOption::btnCloseClick() {
    reject();
}
