#pragma once

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace platform {
class FlatButton;
}

// The ticket printer's serial port and rate. The dialog stores nothing: the options dialog
// presets it and keeps what was chosen when it closes with OK.
class TfmPrintSetting final : public QDialog {
    Q_OBJECT
public:
    static constexpr int designWidth = 375;
    static constexpr int designHeight = 338;

    explicit TfmPrintSetting(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmPrintSetting)

    QLabel* Image1;
    QComboBox* cbPort; // index = COM port number, 0 = none chosen
    QComboBox* cbBrau; // the rate as text
    QCheckBox* cbDTR;  // DTR/DSR hardware handshake
    platform::FlatButton* btnSave;
    platform::FlatButton* btnClose;
};

// The rates the printer understands, in list order.
inline constexpr int printerRates[] = {9600, 19200, 38400, 57600, 115200};

// Which rate the list preselects for the stored rate text: the first for an empty text or one
// that is not a number (read as 9600), the matching rate's item, or none (the list keeps its
// selection) for any other number.
std::optional<int> rateIndexFor(const QString& storedRate);
