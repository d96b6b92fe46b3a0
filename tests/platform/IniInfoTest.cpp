/*
 * Exercises the INI component against real files in a temporary folder. Each test points it at
 * Config.Ini through useConfigIni, or at another file through an IniFileSwitch, then checks both
 * the returned values and the exact bytes on disk. Together the tests fix these rules: reading an
 * absent key writes its default, names match regardless of case, text is stored as code page 949
 * with CRLF lines, files that cannot be written fail quietly, and a switch restores the file name
 * and folder when its scope ends, even through an exception.
 */
#include "platform/Cp949.h"
#include "platform/U_IniInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Members are built in declaration order, so dir exists before mainConfig takes its path and each
// test starts from an empty folder.
class IniInfoTest : public ::testing::Test {
protected:
    QByteArray fileBytes(const QString& name) const {
        QFile file(dir.filePath(name));
        // A missing file reads as empty bytes instead of failing the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void setFileBytes(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        // An ASSERT in a void helper returns only from the helper, so the calling test keeps
        // running after a failed open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir dir;
    TIniInfo mainConfig{dir.path()};
    const QString config = QStringLiteral("Config.Ini");
    const QString server = QStringLiteral("SERVER");
};

} // namespace

TEST_F(IniInfoTest, AbsentKeyYieldsDefaultAndWritesItIntoANewFile) {
    mainConfig.useConfigIni();
    EXPECT_EQ(mainConfig.ReadString(server, QStringLiteral("SERVERNAME"), QString()), QString());
    EXPECT_EQ(mainConfig.ReadString(server, QStringLiteral("ORDERTYPE"), QStringLiteral("0")),
              QStringLiteral("0"));
    // Both defaults were appended in call order, the empty one as "SERVERNAME=", each line ending
    // in CRLF.
    EXPECT_EQ(fileBytes(config), QByteArray("[SERVER]\r\nSERVERNAME=\r\nORDERTYPE=0\r\n"));
    // The component keeps the value and key of the last read.
    EXPECT_EQ(mainConfig.returnValue(), QStringLiteral("0"));
    EXPECT_EQ(mainConfig.iniIdent(), QStringLiteral("ORDERTYPE"));
}

TEST_F(IniInfoTest, PresentEmptyValueIsReturnedWithoutWritingTheDefault) {
    setFileBytes(config, "[SERVER]\r\nORDERTYPE=\r\n");
    mainConfig.useConfigIni();
    // The key is present, so its empty value wins over the default "0" and nothing is written.
    EXPECT_EQ(mainConfig.ReadString(server, QStringLiteral("ORDERTYPE"), QStringLiteral("0")),
              QString());
    EXPECT_EQ(fileBytes(config), QByteArray("[SERVER]\r\nORDERTYPE=\r\n"));
}

TEST_F(IniInfoTest, NamesIgnoreCaseAndTheFileIsReadAnewOnEveryCall) {
    setFileBytes(QStringLiteral("config.ini"), "[server]\r\nservername=10.1.1.1\r\n");
    mainConfig.useConfigIni();
    EXPECT_EQ(mainConfig.ReadString(server, QStringLiteral("SERVERNAME"), QString()),
              QStringLiteral("10.1.1.1"));

    setFileBytes(QStringLiteral("config.ini"), "[server]\r\nservername=10.2.2.2\r\n");
    EXPECT_EQ(mainConfig.ReadString(server, QStringLiteral("ServerName"), QString()),
              QStringLiteral("10.2.2.2"));
    // The upper-case Config.Ini was never created, so the lower-case file found first is reused.
    EXPECT_FALSE(QFile::exists(dir.filePath(config))) << "one file, whatever the spelling";
}

TEST_F(IniInfoTest, KoreanTextIsStoredAsCodePage949) {
    mainConfig.useConfigIni();
    EXPECT_TRUE(mainConfig.WriteString(QStringLiteral("메뉴"), QStringLiteral("이름"),
                                       QStringLiteral("똠양꿍")));
    // Section, key and value are all encoded as code page 949, and 똠 needs the code page's
    // Microsoft extension.
    EXPECT_EQ(fileBytes(config), platform::cp949::encode(u"[메뉴]\r\n이름=똠양꿍\r\n"));
    EXPECT_EQ(mainConfig.ReadString(QStringLiteral("메뉴"), QStringLiteral("이름"), QString()),
              QStringLiteral("똠양꿍"));
}

TEST_F(IniInfoTest, ReadOnlyOrUnreadableFileGivesDefaultsAndFalseSilently) {
    setFileBytes(config, "[SERVER]\r\nSERVERNAME=pos1\r\n");
    // Owner-read only, so reads still work but writes must fail.
    QFile::setPermissions(dir.filePath(config), QFileDevice::ReadOwner);
    mainConfig.useConfigIni();
    EXPECT_EQ(mainConfig.ReadString(server, QStringLiteral("SERVERNAME"), QString()),
              QStringLiteral("pos1"));
    // The default comes back even though it cannot be stored in the read-only file.
    EXPECT_EQ(mainConfig.ReadString(server, QStringLiteral("ORDERTYPE"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_FALSE(mainConfig.WriteString(server, QStringLiteral("SERVERNAME"), QStringLiteral("x")));
    EXPECT_EQ(fileBytes(config), QByteArray("[SERVER]\r\nSERVERNAME=pos1\r\n"));

    // A folder with the file's name cannot be read or written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Option.ini")));
    const IniFileSwitch option(mainConfig, QStringLiteral("Option.ini"));
    EXPECT_EQ(mainConfig.ReadString(QStringLiteral("KITCHEN_PRINT"), QStringLiteral("DTR_DSR"),
                                    QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_FALSE(mainConfig.WriteString(QStringLiteral("KITCHEN_PRINT"), QStringLiteral("DTR_DSR"),
                                        QStringLiteral("1")));
}

TEST_F(IniInfoTest, WrittenValueDoesNotStayInTheComponent) {
    mainConfig.useConfigIni();
    ASSERT_TRUE(
        mainConfig.WriteString(server, QStringLiteral("SERVERNAME"), QStringLiteral("pos")));
    // A write clears the stored value but keeps the section.
    EXPECT_TRUE(mainConfig.iniValue().isEmpty());
    EXPECT_EQ(mainConfig.iniSection(), server);
}

TEST_F(IniInfoTest, SwitchedFileGoesBackToConfigIniAlsoAfterAnError) {
    setFileBytes(config, "[SERVER]\r\nORDERTYPE=1\r\n");
    mainConfig.useConfigIni();
    // The throw leaves the block while the switch is alive, so its destructor must restore
    // Config.Ini during unwinding.
    try {
        const IniFileSwitch option(mainConfig, QStringLiteral("Option.ini"));
        mainConfig.WriteString(QStringLiteral("KITCHEN_PRINT"), QStringLiteral("DTR_DSR"),
                               QStringLiteral("1"));
        throw std::runtime_error("failure while the other file is in use");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(fileBytes(QStringLiteral("Option.ini")),
              QByteArray("[KITCHEN_PRINT]\r\nDTR_DSR=1\r\n"));
    EXPECT_EQ(mainConfig.fileName(), config);
    EXPECT_EQ(mainConfig.ReadString(server, QStringLiteral("ORDERTYPE"), QStringLiteral("0")),
              QStringLiteral("1"));

    // A caller that also moved the folder is put back into the executable's folder.
    QTemporaryDir elsewhere;
    {
        const IniFileSwitch log(mainConfig, QStringLiteral("20260101_POS.Log"));
        // The folder is changed inside the switch, so the write lands in elsewhere, yet the
        // switch's end restores the original folder.
        mainConfig.setFilePath(elsewhere.path());
        mainConfig.WriteString(QStringLiteral("x"), QStringLiteral("Log"), QStringLiteral("y"));
    }
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("20260101_POS.Log"))));
    // The stored path uses forward slashes and a trailing slash.
    EXPECT_EQ(mainConfig.filePath(), QDir::fromNativeSeparators(dir.path()) + u'/');
    EXPECT_EQ(mainConfig.ReadString(server, QStringLiteral("ORDERTYPE"), QStringLiteral("0")),
              QStringLiteral("1"));
}
