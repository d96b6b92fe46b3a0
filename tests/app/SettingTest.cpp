/*
 * Tests the server-settings dialog, TfmSetting, using a temporary folder for the ini file, a
 * database worker and a message sink that records message boxes instead of showing them. Each test
 * builds a fresh dialog, types a server entry, sets the order-type box and clicks a named button.
 * It then checks the dialog's result, the recorded messages and the bytes of the saved config
 * file. Refused entries and failed connection tests leave the dialog open and the file unwritten,
 * while Save and a successful test write it.
 */
#include "app/U_Setting.h"
#include "db/Worker.h"
#include "platform/IniProfile.h"
#include "platform/U_IniInfo.h"

#include "RecordingMessageSink.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SettingTest : public ::testing::Test {
protected:
    // Reads the ini file the dialog writes in the temporary folder; a file that does not exist
    // yields an empty array, which the tests take to mean nothing was saved.
    QByteArray config() const {
        // The dialog names it "Config.ini"; the program's other callers "Config.Ini".
        QFile file(platform::IniProfile::resolve(folder.path(), QStringLiteral("Config.Ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Types into a fresh dialog, ticks the box as asked and presses a button.
    int run(const QString& entry, bool postpaid, const char* button) {
        TfmSetting dialog(mainConfig, connection, messages);
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("EdIP")), entry);
        dialog.findChild<QCheckBox*>(QStringLiteral("chkOrderType"))->setChecked(postpaid);
        dialog.findChild<QPushButton*>(QLatin1StringView(button))->click();
        // The dialog is shown without a modal loop, so a click that accepts or rejects hides it;
        // -1 marks a dialog still open, as after a refused entry or a failed test.
        return dialog.isVisible() ? -1 : dialog.result();
    }

    // The folder holds the config that mainConfig reads and writes; the worker is the connection
    // the test button opens, checked afterwards by the last test.
    QTemporaryDir folder;
    TIniInfo mainConfig{folder.path()};
    db::Worker connection;
    RecordingMessageSink messages;
};

} // namespace

TEST_F(SettingTest, LaysOutAnEmptyUntickedDialog) {
    TfmSetting dialog(mainConfig, connection, messages);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("서버설정"));
    EXPECT_EQ(dialog.size(), QSize(469, 172));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("EdIP"))->geometry(),
              QRect(139, 22, 274, 28));
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("EdIP"))->text().isEmpty());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("chkOrderType"))->isChecked());
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnTest"))->text(),
              QStringLiteral("접속테스트"));
}

TEST_F(SettingTest, BlanksOnlyCountAsEmptyForBothButtons) {
    // Both buttons refuse an entry that trims to nothing: each click adds the same prompt and
    // leaves the dialog open.
    EXPECT_EQ(run(QStringLiteral("   "), false, "btnSave"), -1);
    EXPECT_EQ(run(QStringLiteral("  "), false, "btnTest"), -1);
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("서버IP를 입력하세요."),
                                             QStringLiteral("서버IP를 입력하세요.")}));
    EXPECT_EQ(config(), QByteArray());
}

TEST_F(SettingTest, SaveWritesTheTrimmedServerAndTheOrderType) {
    EXPECT_EQ(run(QStringLiteral("  10.0.0.5 "), true, "btnSave"), QDialog::Accepted);
    EXPECT_EQ(config(), QByteArray("[SERVER]\r\nSERVERNAME=10.0.0.5\r\nORDERTYPE=1\r\n"));
    // A fresh dialog is unticked: saving again stores a prepaid store.
    EXPECT_EQ(run(QStringLiteral("10.0.0.6"), false, "btnSave"), QDialog::Accepted);
    EXPECT_EQ(config(), QByteArray("[SERVER]\r\nSERVERNAME=10.0.0.6\r\nORDERTYPE=0\r\n"));
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(SettingTest, CloseWritesNothing) {
    EXPECT_EQ(run(QStringLiteral("10.0.0.5"), true, "btnClose"), QDialog::Rejected);
    EXPECT_EQ(config(), QByteArray());
}

TEST_F(SettingTest, AFailedTestKeepsTheDialogOpenAndSavesNothing) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port comes from a listener that is closed again at once, so nothing listens there and
    // the connection attempt fails; the entry uses the host/port form.
    const QString nowhere = u"127.0.0.1/" + QString::number(probe.serverPort());
    probe.close();

    EXPECT_EQ(run(nowhere, false, "btnTest"), -1);
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("접속에 실패하였습니다.")));
    EXPECT_EQ(messages.boxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(config(), QByteArray());
}

TEST_F(SettingTest, ASuccessfulTestSavesClosesAndKeepsTheConnection) {
    EXPECT_EQ(run(u" " + testdb::serverName() + u" ", true, "btnTest"), QDialog::Accepted);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("접속에 성공하였습니다."));
    EXPECT_EQ(config(),
              "[SERVER]\r\nSERVERNAME=" + testdb::serverName().toLatin1() + "\r\nORDERTYPE=1\r\n");
    // After the dialog closes, the worker still holds the connection that the test button opened.
    EXPECT_TRUE(connection.isConnected());
}
