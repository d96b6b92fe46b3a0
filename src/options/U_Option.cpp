/*
 * Builds the kitchen options dialog: one check box per entry of a fixed five-entry list, a spin
 * box for entries of kind 1, and a settings button beside the print row. The station's stored rows
 * check the boxes while the dialog is built. Loading stays true until the first non-spontaneous
 * show, and until then clicks and value changes are not recorded. After that each change marks its
 * row, and the print settings dialog edits the print row's port and rate. Saving deletes every
 * marked option and inserts the checked ones in one write transaction, then reloads the program's
 * options.
 */
#include "options/U_Option.h"

#include "app/U_IniInfo.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "options/OptionStatements.h"
#include "options/U_PrintSetting.h"
#include "platform/Artwork.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

#include <exception>

namespace {

using platform::place;

const QString nanumGothic = QStringLiteral("나눔고딕");

// Each entry gives the option number, its caption and a kind. Kind 1 entries get a spin box; kind
// 2 entries keep both the stored integer and the stored text.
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
    // Rows sit 70 pixels apart. With lefts 39 and 533 and top 85, row 4 lands at (39, 365) and row
    // 10 at (533, 155).
    return row < 9 ? QPoint(firstLeft, top + 70 * row) : QPoint(secondLeft, top + 70 * (row - 9));
}

// Points as the design gives them, at the 96 dots per inch of the kitchen screens.
QFont designFont(int points) {
    // Integer division rounds down: 16 points give 21 pixels, 14 give 18, and 12 give 16.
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

    // Set before the rows are built, so the valueChanged that setValue emits during loading does
    // not mark a row changed.
    Loading = true;
    OptionRows = initialRows();
    buildRows();
    buildSettingsButton();
}

void TfmOption::buildRows() {
    // The query runs before any widget is made. When it throws, no boxes exist and every entry of
    // m_checkBoxes stays null, which buildSettingsButton handles.
    try {
        const db::ResultSet stored = db::firstRead(
            *m_seams.connection, options::statements::readOptions(m_seams.stationName));
        for (int i = 0; i < rowCount; ++i) {
            TKitchenOp& row = OptionRows.at(std::size_t(i));
            auto* box = new QCheckBox(row.Caption, this);
            box->setObjectName(u"ChkOptionBox" + row.Idx);
            box->setProperty("tag", i);
            box->setFont(designFont(16));
            box->setAutoFillBackground(true);
            box->setStyleSheet(
                QStringLiteral("QCheckBox { background: #f8f8f8; color: #6e6e6e; }"
                               "QCheckBox::indicator { width: 28px; height: 28px; }"));
            box->setGeometry(QRect(rowPosition(i, 39, 533, 85), QSize(412, 40)));
            // clicked fires only on a user action, not on the setChecked further down.
            connect(box, &QCheckBox::clicked, this, [this, i] { OptionCheckClick(i); });
            m_checkBoxes.at(std::size_t(i)) = box;

            if (row.Kind == 1) {
                auto* spin = new QSpinBox(this);
                spin->setObjectName(u"SpinEdit" + row.Idx);
                spin->setProperty("tag", i);
                spin->setRange(0, 999);
                spin->setAlignment(Qt::AlignCenter);
                spin->setFont(designFont(14));
                spin->setGeometry(QRect(rowPosition(i, 431, 925, 80), QSize(65, 50)));
                // Hidden until its option is checked.
                spin->hide();
                connect(spin, &QSpinBox::valueChanged, this,
                        [this, i](int value) { SpinEditChange(i, value); });
                m_spinEdits.at(std::size_t(i)) = spin;
            }

            qsizetype found = -1;
            for (qsizetype r = 0; r < stored.rowCount() && found < 0; ++r) {
                // The first stored row whose Op_Idx equals the number exactly decides, and the
                // loop stops there.
                if (stored.field(r, u"Op_Idx").toString() == row.Idx)
                    found = r;
            }
            if (found >= 0) {
                // A stored row is what turns an option on; the row holds no separate on/off value.
                box->setChecked(true);
                row.Checked = true;
                const auto storedInt = static_cast<qint32>(
                    stored.field(found, u"Op_Value_Int").toInteger().value_or(0));
                if (row.Kind == 1) {
                    // The spin box clamps to 0..999 and IntValue is read back from it, so a stored
                    // 1500 becomes 999.
                    m_spinEdits.at(std::size_t(i))->setValue(storedInt);
                    m_spinEdits.at(std::size_t(i))->show();
                    row.IntValue = m_spinEdits.at(std::size_t(i))->value();
                } else if (row.Kind == 2) {
                    row.IntValue = storedInt;
                    row.StrValue = stored.field(found, u"Op_Value_Str").toString();
                }
            } else if (row.Kind == 1) {
                // An option with no stored row shows the entry's own IntValue.
                m_spinEdits.at(std::size_t(i))->setValue(row.IntValue);
            }
        }
    } catch (const db::DbError& error) {
        m_seams.messages->error(u"[ERROR] 키오스크 옵션 로딩실패 " + error.message().trimmed());
    }
}

void TfmOption::buildSettingsButton() {
    TempBtn4 = new QPushButton(QStringLiteral("설정"), this);
    TempBtn4->setObjectName(QStringLiteral("TempBtn4"));
    TempBtn4->setProperty("tag", 0);
    TempBtn4->setFont(designFont(12));
    const QCheckBox* printBox = m_checkBoxes.at(printRow);
    // Without a print check box, the button goes where that box would have been and stays hidden.
    const int top = printBox ? printBox->y() : rowPosition(printRow, 39, 533, 85).y();
    TempBtn4->setGeometry(431, top, 63, 40);
    // Shown only when the print option is on; OptionCheckClick keeps it in step afterwards.
    TempBtn4->setVisible(printBox && printBox->isChecked());
    connect(TempBtn4, &QPushButton::clicked, this, &TfmOption::PrintSettingClick);
}

void TfmOption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system; only the program's own show ends
    // loading.
    if (!event->spontaneous())
        FormShow();
}

void TfmOption::FormShow() {
    Loading = false;
}

void TfmOption::OptionCheckClick(int row) {
    // Ignored while loading.
    if (Loading)
        return;
    TKitchenOp& option = OptionRows.at(std::size_t(row));
    const bool checked = m_checkBoxes.at(std::size_t(row))->isChecked();
    option.Checked = checked;
    if (option.Kind == 1)
        m_spinEdits.at(std::size_t(row))->setVisible(checked);
    // A row is marked changed even when it is unchecked and checked again, so saving rewrites that
    // option.
    option.Changed = true;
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
    // mainConfig serves both files. The IniFileSwitch below points it at Option.ini for as long as
    // optionIni lives.
    TIniInfo& ini = *m_seams.mainConfig;
    // Whatever happens, the INI component points at Config.Ini again afterwards, and a failure
    // here is not the cook's concern: the settings simply stay as they were.
    try {
        TfmPrintSetting dialog(this);
        // Declared after the dialog, so it is destroyed first and switches the INI back before the
        // dialog goes.
        IniFileSwitch optionIni(ini, QStringLiteral("Option.ini"));
        const QString handshake = ini.ReadString(QStringLiteral("KITCHEN_PRINT"),
                                                 QStringLiteral("DTR_DSR"), QStringLiteral("0"));
        // Any stored value other than "0" checks the handshake box.
        dialog.cbDTR->setChecked(handshake != u"0");
        TKitchenOp& printer = OptionRows.at(printRow);
        dialog.cbPort->setCurrentIndex(printer.IntValue);
        // A rate text with no matching index leaves the combo at its own default.
        if (const std::optional<int> rate = rateIndexFor(printer.StrValue))
            dialog.cbBrau->setCurrentIndex(*rate);
        m_seams.runModal(dialog);
        // Cancel changes nothing. OK changes the row in memory only, to be written on save, while
        // the handshake goes to Option.ini at once because the switch is still active.
        if (dialog.result() == QDialog::Accepted) {
            printer.Changed = true;
            printer.IntValue = dialog.cbPort->currentIndex();
            printer.StrValue = dialog.cbBrau->currentText();
            ini.WriteString(QStringLiteral("KITCHEN_PRINT"), QStringLiteral("DTR_DSR"),
                            dialog.cbDTR->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        }
    } catch (const std::exception&) {
    }
}

void TfmOption::btnSaveClick() {
    // Disabled while writing; every path below enables it again.
    setEnabled(false);
    QStringList deleted;
    QList<int> inserted;
    for (int i = 0; i < rowCount; ++i) {
        TKitchenOp& row = OptionRows.at(std::size_t(i));
        if (!row.Changed)
            continue;
        // Each changed option is deleted by number first, and only the checked ones are inserted
        // again with their current values. Unchecking 101 leaves it deleted, while changing the
        // print port deletes and re-inserts 104.
        deleted.append(row.Idx);
        row.Changed = false;
        if (row.Checked)
            inserted.append(i);
    }
    // With nothing changed no statement runs, yet the saved message and the reload still follow.
    if (!deleted.isEmpty()) {
        db::Connection& connection = *m_seams.connection;
        try {
            // The delete and all the inserts run inside one write transaction.
            db::inWriteTransaction(connection, [&] {
                connection.execute(
                    options::statements::deleteOptions(m_seams.stationName, deleted));
                for (int i : inserted) {
                    const TKitchenOp& row = OptionRows.at(std::size_t(i));
                    connection.execute(options::statements::insertOption(
                        row.Idx, m_seams.stationName, row.IntValue, row.StrValue));
                }
            });
        } catch (const db::DbError& error) {
            m_seams.messages->error(u"[ERROR]키오스크 옵션 저장에 실패하였습니다.\r\n" +
                                    error.message().trimmed());
            setEnabled(true);
            return;
        }
    }
    m_seams.messages->information(QStringLiteral("옵션이 저장되었습니다."));
    // reloadOptions may be empty; when set, it runs only after a successful save.
    if (m_seams.reloadOptions)
        m_seams.reloadOptions();
    setEnabled(true);
}

void TfmOption::btnCloseClick() {
    reject();
}
