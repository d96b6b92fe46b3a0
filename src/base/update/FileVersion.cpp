#include "update/FileVersion.h"

#include "platform/IniProfile.h"
#include "platform/PeResources.h"
#include "update/ElfVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace update {

namespace {

constexpr quint16 versionResourceType = 16; // RT_VERSION
constexpr quint32 fixedInfoSignature = 0xfeef04bd;
// The resources of a program (its icons, its version, ...) are read whole; a larger section is
// taken for a damaged file.
constexpr qint64 maxResourceSection = 32 * 1024 * 1024;

// VS_VERSIONINFO: length, value length, type, the key "VS_VERSION_INFO" in UTF-16 with its
// terminator, padding to four bytes, then VS_FIXEDFILEINFO (signature, structure version, file
// version most significant word, least significant word, ...).
int minorFromVersionResource(const QByteArray& info) {
    static constexpr char16_t key[] = u"VS_VERSION_INFO";
    constexpr qint64 keyAt = 6;
    constexpr qint64 fixedAt = 40; // 6 + sizeof key (32), rounded up to four bytes
    const MemoryBytes bytes(info);
    const auto valueLength = bytes.u16(2);
    const auto minor = bytes.u16(fixedAt + 8); // low word of the most significant word
    if (!valueLength || *valueLength < 52 || info.size() < fixedAt + 52 ||
        bytes.read(keyAt, sizeof key) !=
            QByteArrayView(reinterpret_cast<const char*>(key), sizeof key) ||
        bytes.u32(fixedAt) != fixedInfoSignature || !minor)
        return -1;
    return *minor;
}

} // namespace

int fileMinorVersion(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const FileBytes bytes(file);
    if (bytes.read(0, 2) == QByteArrayView("MZ")) {
        const auto found = platform::PeResources::loadResourceSection(path, maxResourceSection)
                               .findNumbered(versionResourceType);
        return found.data ? minorFromVersionResource(*found.data) : -1;
    }
    return minorFromElf(bytes);
}

QString programFile(const QString& programFolder) {
    const QString windows =
        platform::IniProfile::resolve(programFolder, QStringLiteral("Plenvo.exe"));
    if (QFileInfo::exists(windows))
        return windows;
    return QDir(programFolder).filePath(QStringLiteral("plenvo"));
}

} // namespace update
