/*
 * Checks the INI profile reader and writer against real files in a fresh temporary folder per
 * test. Writes must change only the line or section they touch and keep every other byte,
 * including spacing and CRLF endings. Reads match section and key names in any letter case, trim
 * values and strip surrounding quotes, and tell a missing key from an empty one. The raw-byte
 * helpers make every comparison exact, and the last tests check case-insensitive file lookup and
 * that failed writes leave the file as it was.
 */
#include "platform/IniProfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::IniProfile;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as no bytes
// instead of failing here.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates, so a file written earlier in the same test is replaced whole rather than partly
// overwritten.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class IniProfileTest : public ::testing::Test {
protected:
    // Declared before path, so the folder exists when path's initializer asks it for a file path.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Config.Ini"));
};

} // namespace

TEST_F(IniProfileTest, WriteChangesOnlyItsLineAndKeepsTheRestByteForByte) {
    writeAll(path, "; kitchen PC 3\r\n[SERVER]\r\nSERVERNAME = 10.0.0.5 \r\nORDERTYPE=0\r\n\r\n"
                   "[Call Transmitter]\r\nPORT_NO=COM3\r\n");
    const IniProfile ini(path);

    // Section and key are given in lower case, yet the existing ORDERTYPE line is rewritten in
    // place under its own spelling, while SERVERNAME's padded value and the comment line stay
    // untouched.
    EXPECT_TRUE(ini.write(u"server", u"ordertype", u"1"));
    // A key new to an existing section goes after that section's last key, ahead of the blank line
    // that closes it.
    EXPECT_TRUE(ini.write(u"SERVER", u"NEWKEY", u"x"));
    // A section the file lacks is appended at its end, using the file's CRLF line endings.
    EXPECT_TRUE(ini.write(u"TABLE SETTING", u"HorizontalCnt", u"5"));

    EXPECT_EQ(readAll(path), QByteArray("; kitchen PC 3\r\n[SERVER]\r\nSERVERNAME = 10.0.0.5 \r\n"
                                        "ORDERTYPE=1\r\nNEWKEY=x\r\n\r\n[Call Transmitter]\r\n"
                                        "PORT_NO=COM3\r\n[TABLE SETTING]\r\nHorizontalCnt=5\r\n"));
}

TEST_F(IniProfileTest, ReadsTrimmedValuesAndTellsAbsentFromEmpty) {
    writeAll(path, "[SERVER]\nSERVERNAME = 10.0.0.5 \nEMPTY=\nQUOTED=\" a b \"\n[Other]\nX=1\n");
    const IniProfile ini(path);

    struct Case {
        const char16_t* section;
        const char16_t* key;
        IniProfile::Lookup lookup;
        QString value;
    };
    // EMPTY is present with nothing after '=', so it is Found with an empty value; X exists only
    // under [Other], so looking it up in SERVER is Absent, showing lookups stay inside their
    // section.
    const Case cases[] = {
        {u"SERVER", u"SERVERNAME", IniProfile::Lookup::Found, QStringLiteral("10.0.0.5")},
        {u"server", u"servername", IniProfile::Lookup::Found, QStringLiteral("10.0.0.5")},
        {u"SERVER", u"EMPTY", IniProfile::Lookup::Found, QString()},
        {u"SERVER", u"QUOTED", IniProfile::Lookup::Found, QStringLiteral(" a b ")},
        {u"SERVER", u"X", IniProfile::Lookup::Absent, QString()},
        {u"Missing", u"X", IniProfile::Lookup::Absent, QString()},
    };
    for (const Case& c : cases) {
        const auto result = ini.read(c.section, c.key);
        // The key is streamed as the failure message, so a failing row of the table can be told
        // apart.
        EXPECT_EQ(result.lookup, c.lookup) << QString::fromUtf16(c.key).toStdString();
        EXPECT_EQ(result.value, c.value) << QString::fromUtf16(c.key).toStdString();
    }
}

TEST_F(IniProfileTest, FileNamesMatchRegardlessOfCase) {
    // The file on disk is lower case while the name asked for below is mixed case.
    writeAll(dir.filePath(QStringLiteral("config.ini")), "[A]\nB=1\n");
    EXPECT_EQ(IniProfile::resolve(dir.path(), QStringLiteral("Config.Ini")),
              dir.filePath(QStringLiteral("config.ini")));
    // With no matching file, resolve returns the requested name joined to the folder, keeping its
    // spelling.
    EXPECT_EQ(IniProfile::resolve(dir.path(), QStringLiteral("Option.ini")),
              dir.filePath(QStringLiteral("Option.ini")));
}

TEST_F(IniProfileTest, ReadOnlyAndUnreadableFilesAreNeverWritten) {
    writeAll(path, "[A]\nB=1\n");
    // Leaves only read permission: the write must report false and the bytes must stay as they
    // were.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_FALSE(IniProfile(path).write(u"A", u"B", u"2"));
    EXPECT_EQ(readAll(path), QByteArray("[A]\nB=1\n"));

    // A folder under the INI file's name cannot be read as a file, so read reports Unreadable, not
    // Absent.
    const QString folderInTheWay = dir.filePath(QStringLiteral("Option.ini"));
    ASSERT_TRUE(QDir().mkdir(folderInTheWay));
    EXPECT_EQ(IniProfile(folderInTheWay).read(u"A", u"B").lookup, IniProfile::Lookup::Unreadable);
    EXPECT_FALSE(IniProfile(folderInTheWay).write(u"A", u"B", u"2"));

    // A path whose folders do not exist: write reports false.
    EXPECT_FALSE(
        IniProfile(dir.filePath(QStringLiteral("no/such/folder/x.ini"))).write(u"A", u"B", u"2"));
}
