#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TIniInfo;

namespace db {
class Worker;
}
namespace platform {
class MessageSink;
}

// Asks for the POS database server when none is stored. Created fresh each time, so it starts
// empty and unticked; it writes Config.Ini itself and the caller reads the keys again.
class TfmSetting final : public QDialog {
    Q_OBJECT
public:
    TfmSetting(TIniInfo& mainConfig, db::Worker& connection, platform::MessageSink& messages,
               QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmSetting)

    void btnTestClick();
    void btnSaveClick();
    void btnCloseClick();

private:
    [[nodiscard]] QString enteredServer() const;

    TIniInfo& m_mainConfig;
    db::Worker& m_connection;
    platform::MessageSink& m_messages;

    QLabel* Label1;
    QLineEdit* EdIP;
    QCheckBox* chkOrderType;
    QPushButton* btnTest;
    QPushButton* btnSave;
    QPushButton* btnClose;
};
