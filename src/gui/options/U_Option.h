#pragma once

#include "options/KitchenOptions.h"
#include "options/OptionSave.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TIniInfo;

namespace pos {
class PosGateway;
}
namespace platform {
class FlatButton;
class MessageSink;
} // namespace platform

// What the options window takes from the board: the POS, the station (and, for the installer,
// what the start-up check found of its name), where messages go, the INI component (the
// printer's handshake lives in Option.ini), how a modal dialog is run and how the board reads
// its options again after a save.
struct OptionDialogSeams {
    pos::PosGateway* gateway = nullptr;
    QString stationName{};
    QString stationNameNote{};
    platform::MessageSink* messages = nullptr;
    TIniInfo* mainConfig = nullptr;
    std::function<void(QDialog&)> runModal{};
    std::function<void()> reloadOptions{};
};

// The full-screen options window of this station: one check box per option, built anew from the
// database at every opening (the rows fill in when the POS answers); saving writes only the rows
// the cook touched, with the window disabled until the answer.
class TfmOption final : public QDialog {
    Q_OBJECT
public:
    static constexpr int rowCount = 5;
    static constexpr int printRow = 4;

    explicit TfmOption(OptionDialogSeams seams, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmOption)

    void FormShow();
    void OptionCheckClick(int row);
    void SpinEditChange(int row, int value);
    void PrintSettingClick();
    void btnSaveClick();
    void btnCloseClick();

    [[nodiscard]] const std::array<options::TKitchenOp, rowCount>& optionRows() const {
        return OptionRows;
    }
    [[nodiscard]] bool loading() const { return Loading; }
    // The rows were read and shown.
    [[nodiscard]] bool rowsRead() const { return m_rowsRead; }

    QLabel* Image1;
    platform::FlatButton* btnSave;
    platform::FlatButton* btnClose;
    QPushButton* TempBtn4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readRows();
    void buildRows(const options::KitchenOptions& stored);
    void buildSettingsButton();

    OptionDialogSeams m_seams;
    std::array<options::TKitchenOp, rowCount> OptionRows;
    std::array<QCheckBox*, rowCount> m_checkBoxes{};
    std::array<QSpinBox*, rowCount> m_spinEdits{};
    bool Loading = true;
    bool m_rowsRead = false;
};
