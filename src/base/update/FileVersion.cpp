#include "update/FileVersion.h"

#include "platform/IniProfile.h"
#include "platform/PeResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>

namespace update {

namespace {

constexpr quint16 versionResourceType = 16; // RT_VERSION
constexpr quint32 fixedInfoSignature = 0xfeef04bd;

std::optional<quint16> u16(const QByteArray& data, qint64 at) {
    if (at < 0 || at + 2 > data.size())
        return std::nullopt;
    return qFromLittleEndian<quint16>(data.constData() + at);
}

std::optional<quint32> u32(const QByteArray& data, qint64 at) {
    if (at < 0 || at + 4 > data.size())
        return std::nullopt;
    return qFromLittleEndian<quint32>(data.constData() + at);
}

std::optional<quint64> u64(const QByteArray& data, qint64 at) {
    if (at < 0 || at + 8 > data.size())
        return std::nullopt;
    return qFromLittleEndian<quint64>(data.constData() + at);
}

// VS_VERSIONINFO: length, value length, type, the key "VS_VERSION_INFO" in UTF-16 with its
// terminator, padding to four bytes, then VS_FIXEDFILEINFO (signature, structure version, file
// version most significant word, least significant word, ...).
int minorFromVersionResource(const QByteArray& info) {
    static constexpr char16_t key[] = u"VS_VERSION_INFO";
    constexpr qint64 keyAt = 6;
    constexpr qint64 fixedAt = 40; // 6 + sizeof key (32), rounded up to four bytes
    const auto valueLength = u16(info, 2);
    if (!valueLength || *valueLength < 52 || info.size() < fixedAt + 52 ||
        info.mid(keyAt, sizeof key) !=
            QByteArray::fromRawData(reinterpret_cast<const char*>(key), sizeof key) ||
        u32(info, fixedAt) != fixedInfoSignature)
        return -1;
    return *u16(info, fixedAt + 8); // low word of the most significant word
}

// An ELF64 little-endian file's section ".plenvo.version": four 16-bit numbers, major first.
int minorFromElf(const QByteArray& image) {
    if (!image.startsWith("\x7f"
                          "ELF\x02\x01"))
        return -1;
    const auto sectionTable = u64(image, 0x28);
    const auto entrySize = u16(image, 0x3a);
    const auto count = u16(image, 0x3c);
    const auto namesIndex = u16(image, 0x3e);
    if (!sectionTable || !entrySize || !count || !namesIndex || *entrySize < 64 ||
        *namesIndex >= *count || *sectionTable > quint64(image.size()))
        return -1;
    const auto header = [&](quint16 index) { return qint64(*sectionTable) + index * *entrySize; };
    const auto names = u64(image, header(*namesIndex) + 24);
    const auto namesSize = u64(image, header(*namesIndex) + 32);
    if (!names || !namesSize || *names + *namesSize > quint64(image.size()))
        return -1;
    const QByteArray wanted = QByteArrayLiteral(".plenvo.version");
    for (quint16 i = 0; i < *count; ++i) {
        const auto nameAt = u32(image, header(i));
        const auto offset = u64(image, header(i) + 24);
        const auto size = u64(image, header(i) + 32);
        if (!nameAt || !offset || !size || *nameAt >= *namesSize)
            return -1;
        const char* name = image.constData() + *names + *nameAt;
        if (qstrnlen(name, *namesSize - *nameAt) != quint64(wanted.size()) ||
            QByteArrayView(name, wanted.size()) != wanted)
            continue;
        if (*size < 8 || *offset + *size > quint64(image.size()))
            return -1;
        return *u16(image, qint64(*offset) + 2);
    }
    return -1;
}

} // namespace

int fileMinorVersion(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray image = file.readAll();
    if (image.startsWith("MZ")) {
        const auto found =
            platform::PeResources::fromBytes(image).findNumbered(versionResourceType);
        return found.data ? minorFromVersionResource(*found.data) : -1;
    }
    return minorFromElf(image);
}

QString programFile(const QString& programFolder) {
    const QString windows =
        platform::IniProfile::resolve(programFolder, QStringLiteral("Plenvo.exe"));
    if (QFileInfo::exists(windows))
        return windows;
    return QDir(programFolder).filePath(QStringLiteral("plenvo"));
}

} // namespace update
