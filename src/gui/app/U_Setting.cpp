/*
 * Lets the user enter the server address and choose postpaid or prepaid ordering, then test the
 * connection or save it. The test key connects the borrowed db::Worker with settings built from
 * the entered address and, after its success message, goes on to the save step. Saving writes the
 * address and store kind to the main config through app::writeServerConfig and accepts the dialog.
 * Closing rejects it without writing anything.
 */
#include "app/U_Setting.h"

#include "app/AppTexts.h"
#include "app/ServerConfig.h"
#include "app/ServerConnection.h"
#include "db/Worker.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The same font family at the given pixel size, bold or not, for every label and field of this
// dialog.
QFont gulimChe(int pixelSize, bool bold) {
    return platform::pixelFont(QStringLiteral("굴림체"), pixelSize, bold);
}

using platform::place;

} // namespace

TfmSetting::TfmSetting(TIniInfo& mainConfig, db::Worker& connection,
                       platform::MessageSink& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_mainConfig(mainConfig)
    , m_connection(connection)
    , m_messages(messages)
    , Label1(place(new QLabel(QStringLiteral("서버IP입력"), this), "Label1", {32, 24, 106, 26}))
    , EdIP(place(new QLineEdit(this), "EdIP", {139, 22, 274, 28}))
    , chkOrderType(place(new QCheckBox(QStringLiteral("후불제 사용"), this), "chkOrderType",
                         {40, 64, 185, 33}))
    , btnTest(
          place(new QPushButton(QStringLiteral("접속테스트"), this), "btnTest", {72, 112, 87, 43}))
    , btnSave(place(new QPushButton(QStringLiteral("저장"), this), "btnSave", {192, 112, 87, 43}))
    , btnClose(
          place(new QPushButton(QStringLiteral("닫기"), this), "btnClose", {312, 112, 87, 43})) {
    setObjectName(QStringLiteral("fmSetting"));
    setWindowTitle(QStringLiteral("서버설정"));
    setFixedSize(469, 172);
    Label1->setFont(gulimChe(19, true));
    EdIP->setFont(gulimChe(19, false));
    chkOrderType->setFont(gulimChe(21, true));
    // A focused button that is not auto-default is not pressed by Enter, so Enter in the address
    // field does not start a test or a save.
    for (QPushButton* button : {btnTest, btnSave, btnClose})
        button->setAutoDefault(false);

    connect(btnTest, &QPushButton::clicked, this, &TfmSetting::btnTestClick);
    connect(btnSave, &QPushButton::clicked, this, &TfmSetting::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmSetting::btnCloseClick);
}

// Trimmed, so an address of only spaces counts as empty and both the test and save keys warn.
QString TfmSetting::enteredServer() const {
    return EdIP->text().trimmed();
}

// A successful test also saves and closes the dialog with the tested address.
void TfmSetting::btnTestClick() {
    const QString server = enteredServer();
    if (server.isEmpty()) {
        m_messages.warning(app::texts::enterServer.toString());
        return;
    }
    if (m_connection.connect(app::posConnectionSettings(server))) {
        m_messages.warning(app::texts::connectFailed.toString());
        return;
    }
    m_messages.information(app::texts::connectSucceeded.toString());
    // The connection stays open with the new server.
    btnSaveClick();
}

// Checked means Postpaid, unchecked means Prepaid; the dialog closes as accepted only after the
// config is written.
void TfmSetting::btnSaveClick() {
    const QString server = enteredServer();
    if (server.isEmpty()) {
        m_messages.warning(app::texts::enterServer.toString());
        return;
    }
    app::writeServerConfig(m_mainConfig, server,
                           chkOrderType->isChecked() ? board::StoreKind::Postpaid
                                                     : board::StoreKind::Prepaid);
    accept();
}

void TfmSetting::btnCloseClick() {
    reject();
}
