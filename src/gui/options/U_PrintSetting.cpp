/*
 * Builds the printer dialog from two touch-sized drop-down lists whose item order matches the
 * stored values: the port list by COM number and the rate list by printerRates. rateIndexFor maps
 * a stored rate text back to a list index.
 */
#include "options/U_PrintSetting.h"

#include "platform/Artwork.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>

namespace {

using platform::place;

QComboBox* fixedList(QComboBox* list, const QStringList& items) {
    list->addItems(items);
    // 굴림체 at 16 pixels, which installFontSubstitutes maps to NanumGothicCoding.
    list->setFont(platform::pixelFont(QStringLiteral("굴림체"), 16, true));
    // Touch-sized entries in the drop-down.
    auto* view = new QListView(list);
    view->setStyleSheet(QStringLiteral("QListView::item { min-height: 40px; }"));
    list->setView(view);
    return list;
}

QStringList portItems() {
    // The placeholder takes index 0, so COM1 to COM9 sit at indexes 1 to 9 and the index equals
    // the port number.
    QStringList items{QStringLiteral("선택하세요.")};
    for (int port = 1; port <= 9; ++port)
        items.append(QStringLiteral("COM%1").arg(port));
    return items;
}

QStringList rateItems() {
    QStringList items;
    // Listed in printerRates order, so a list index is also an index into printerRates.
    for (int rate : printerRates)
        items.append(QString::number(rate));
    return items;
}

} // namespace

TfmPrintSetting::TfmPrintSetting(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Image1(place(new QLabel(this), "Image1", {0, 0, designWidth, designHeight}))
    , cbPort(place(fixedList(new QComboBox(this), portItems()), "cbPort", {94, 118, 176, 40}))
    , cbBrau(place(fixedList(new QComboBox(this), rateItems()), "cbBrau", {94, 170, 176, 40}))
    , cbDTR(place(new QCheckBox(QStringLiteral("DTR/DSR"), this), "cbDTR", {280, 184, 89, 17}))
    , btnSave(place(new platform::FlatButton(this), "btnSave", {96, 245, 177, 61}))
    , btnClose(place(new platform::FlatButton(this), "btnClose", {288, 13, 61, 63})) {
    setObjectName(QStringLiteral("fmPrintSetting"));
    setWindowTitle(QStringLiteral("프린트 세팅"));
    setFixedSize(designWidth, designHeight);
    Image1->setPixmap(platform::artwork::render(platform::artwork::printSetting));
    // Preselects 9600, which stays when rateIndexFor finds no match.
    cbBrau->setCurrentText(QStringLiteral("9600"));
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> rateIndexFor(const QString& storedRate) {
    if (storedRate.isEmpty())
        return 0;
    bool isNumber = false;
    const int rate = storedRate.toInt(&isNumber);
    // Traced: "38400" gives index 2; "fast" is read as 9600 and gives 0; "4800" matches nothing
    // and gives none.
    const int wanted = isNumber ? rate : printerRates[0];
    for (int index = 0; index < int(std::size(printerRates)); ++index) {
        if (printerRates[index] == wanted)
            return index;
    }
    return std::nullopt;
}
