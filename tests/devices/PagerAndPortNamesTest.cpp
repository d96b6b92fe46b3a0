/*
 * Tests the pure pieces of pager and port setup. pagerFrame builds a command frame from number
 * text, and pagerRate maps rate text to a baud rate. readPagerConfig reads the Call Transmitter
 * section of Config.Ini through TIniInfo. defaultDevicePath and serialDevicePath turn COM names
 * into device paths. The IniFolder fixture gives each test its own temporary folder, writes
 * Config.Ini there, and reads keys back with IniProfile to see what the code under test stored.
 */
#include "devices/ComPortNames.h"
#include "devices/PagerConfig.h"
#include "devices/PagerFrame.h"
#include "platform/IniProfile.h"
#include "platform/U_IniInfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// The pager's frames and rates, its section of Config.Ini, and the names of serial ports.
namespace {

using namespace Qt::Literals::StringLiterals;
using devices::PagerCommand;

// From the cases: the number follows the command byte, padded with zeros to four digits, and is
// closed by 03. Five digits are kept whole, a minus sign stays before the zeros, and 007 gives
// 0007, so leading zeros are dropped before padding.
TEST(PagerFrame, CommandNumberPaddedToFourDigitsThenEtx) {
    const struct {
        QString number;
        PagerCommand command;
        QByteArray frame;
    } cases[] = {
        {u"7"_s, PagerCommand::Call, QByteArray::fromHex("23 30 30 30 37 03")},
        {u"5"_s, PagerCommand::Call, QByteArray::fromHex("23 30 30 30 35 03")},
        {u"42"_s, PagerCommand::Cancel, QByteArray::fromHex("24 30 30 34 32 03")},
        {u"123"_s, PagerCommand::Call, "#0123\x03"},
        {u"12345"_s, PagerCommand::Cancel, QByteArray::fromHex("24 31 32 33 34 35 03")},
        {u"-5"_s, PagerCommand::Call, "#-0005\x03"},
        {u"0"_s, PagerCommand::Call, "#0000\x03"},
        {u"007"_s, PagerCommand::Call, "#0007\x03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        EXPECT_EQ(devices::pagerFrame(c.number, c.command).value_or("none").toHex(' '),
                  c.frame.toHex(' '));
    }
}

// Empty text, letters, trailing letters, a fraction and an eleven-digit number all give no frame
// rather than a zero frame.
TEST(PagerFrame, TextThatIsNotAWholeNumberGivesNoFrame) {
    for (const QString& text : {u""_s, u"a"_s, u"7a"_s, u"1.5"_s, u"99999999999"_s})
        EXPECT_FALSE(devices::pagerFrame(text, PagerCommand::Call)) << text.toStdString();
}

// Each of the fifteen listed rates comes back unchanged; any other text, including an unlisted
// number and a negative rate, falls back to 9600.
TEST(PagerRate, KnownRatesOrNinetySixHundred) {
    for (const qint32 rate : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000,
                              57600, 115200, 128000, 256000})
        EXPECT_EQ(devices::pagerRate(QString::number(rate)), rate);
    for (const QString& text : {u"4000"_s, u""_s, u"fast"_s, u"-9600"_s})
        EXPECT_EQ(devices::pagerRate(text), 9600) << text.toStdString();
}

class IniFolder : public ::testing::Test {
protected:
    // WriteOnly truncates the file, so each call replaces whatever an earlier loop case wrote.
    void writeConfig(const QByteArray& content) {
        QFile file(folder.filePath(u"Config.Ini"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Reads the file directly, bypassing TIniInfo, and maps a missing key to <absent>, so an empty
    // stored value can be told apart from no key at all.
    QString stored(const QString& section, const QString& key) {
        const auto read = platform::IniProfile(folder.filePath(u"Config.Ini"_s)).read(section, key);
        return read.lookup == platform::IniProfile::Lookup::Found ? read.value : u"<absent>"_s;
    }

    QTemporaryDir folder;
    // Declared after folder, so it is constructed with the temporary folder's path already set.
    TIniInfo ini{folder.path()};
};

using PagerConfigTest = IniFolder;

// Both keys must be present; an unknown rate still counts, mapped to 9600. Otherwise configured is
// false, the port is empty, the rate is 9600, and both keys end up stored as empty values rather
// than absent.
TEST_F(PagerConfigTest, ConfiguredOnlyWithBothKeysAnIncompleteSettingIsCleared) {
    const struct {
        const char* name;
        QByteArray section; // the [Call Transmitter] lines
        bool configured;
        QString port;
        qint32 rate;
    } cases[] = {
        {"both set", "PORT_NO=COM3\r\nPORT_RATE=19200\r\n", true, u"COM3"_s, 19200},
        {"unknown rate", "PORT_NO=COM3\r\nPORT_RATE=4000\r\n", true, u"COM3"_s, 9600},
        {"a path", "PORT_NO=/dev/ttyUSB0\r\nPORT_RATE=9600\r\n", true, u"/dev/ttyUSB0"_s, 9600},
        {"no rate", "PORT_NO=COM3\r\nPORT_RATE=\r\n", false, {}, 9600},
        {"blank port", "PORT_NO=   \r\nPORT_RATE=9600\r\n", false, {}, 9600},
        {"no section", "", false, {}, 9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty section string writes an empty file with no section header.
        writeConfig(c.section.isEmpty() ? QByteArray() : "[Call Transmitter]\r\n" + c.section);
        const devices::PagerConfig config = devices::readPagerConfig(ini);
        EXPECT_EQ(config.configured, c.configured);
        EXPECT_EQ(config.portName, c.port);
        EXPECT_EQ(config.rate, c.rate);
        if (!c.configured) {
            EXPECT_EQ(stored(u"Call Transmitter"_s, u"PORT_NO"_s), QString());
            EXPECT_EQ(stored(u"Call Transmitter"_s, u"PORT_RATE"_s), QString());
        }
    }
}

TEST(ComPortNames, DefaultDevices) {
    const struct {
        QString name;
        QString path;
    } cases[] = {
        {u"COM1"_s, u"/dev/ttyS0"_s},
        {u"com3"_s, u"/dev/ttyS2"_s},
        {u" COM3 "_s, u"/dev/ttyS2"_s},
        {u"COM10"_s, u"/dev/ttyS9"_s},
        {u"\\\\.\\COM10"_s, u"/dev/ttyS9"_s},
        {u"/dev/ttyUSB0"_s, u"/dev/ttyUSB0"_s},
        {u"COM0"_s, {}},
        {u"COM"_s, {}},
        {u"COM01"_s, {}},
        {u"LPT1"_s, {}},
        {u""_s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(devices::defaultDevicePath(c.name), c.path) << c.name.toStdString();
}

using ComPortSection = IniFolder;

// A name listed in the com ports section gives its path whatever the name's case or prefix. An
// unlisted COMn falls back to its default path, and that default is then written into the section.
TEST_F(ComPortSection, NamedPortsComeFromConfigIniAndDefaultsAreWrittenThere) {
    writeConfig("[SERVER]\r\nSERVERNAME=x\r\n[com ports]\r\ncom2=/dev/ttyUSB1\r\n");
    EXPECT_EQ(devices::serialDevicePath(ini, u"COM2"_s), u"/dev/ttyUSB1"_s);
    EXPECT_EQ(devices::serialDevicePath(ini, u"\\\\.\\COM2"_s), u"/dev/ttyUSB1"_s);
    EXPECT_EQ(devices::serialDevicePath(ini, u"COM4"_s), u"/dev/ttyS3"_s);
    EXPECT_EQ(stored(u"COM PORTS"_s, u"COM4"_s), u"/dev/ttyS3"_s);
    // A path is used as it is; the section is not consulted.
    EXPECT_EQ(devices::serialDevicePath(ini, u"/dev/pts/7"_s), u"/dev/pts/7"_s);
    EXPECT_EQ(stored(u"COM PORTS"_s, u"/dev/pts/7"_s), u"<absent>"_s);
    // Port 0 names no device.
    EXPECT_EQ(devices::serialDevicePath(ini, u"COM0"_s), QString());
}

} // namespace
