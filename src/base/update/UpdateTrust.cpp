/*
 * Builds the update policy from the config file and the key folders. ALLOW_UNSIGNED and
 * MAX_CABINET_MB come from [UPDATE]. Every minisign public key is loaded, in folder order and then
 * name order within each folder. A key file that cannot be opened, is larger than 4096 bytes or
 * does not parse is skipped without a word.
 */
#include "update/UpdateTrust.h"

#include "platform/IniProfile.h"

#include <QDir>
#include <QFile>

namespace update {

namespace {

// A key file is a few lines; anything larger is not one.
constexpr qint64 maxKeyFileBytes = 4096;

QList<minisign::PublicKey> trustedKeys(const QStringList& folders) {
    QList<minisign::PublicKey> keys;
    for (const QString& folder : folders) {
        const QDir keyFolder(folder);
        for (const QString& name :
             keyFolder.entryList({QStringLiteral("*.pub")}, QDir::Files, QDir::Name)) {
            QFile file(keyFolder.filePath(name));
            if (!file.open(QIODevice::ReadOnly) || file.size() > maxKeyFileBytes)
                continue;
            std::optional<minisign::PublicKey> key =
                minisign::parsePublicKey(file.read(maxKeyFileBytes));
            if (!key)
                continue;
            key->file = file.fileName();
            keys.append(*key);
        }
    }
    return keys;
}

} // namespace

UpdatePolicy readUpdatePolicy(const TrustPlaces& places) {
    UpdatePolicy policy;
    policy.places = places;
    const platform::IniProfile config(places.configFile);
    // Only exactly "1" after trimming allows unsigned files; "true" or "yes" keeps signatures
    // required.
    policy.allowUnsigned = config.read(u"UPDATE", u"ALLOW_UNSIGNED").value.trimmed() == u"1";
    bool ok = false;
    const qint64 megabytes =
        config.read(u"UPDATE", u"MAX_CABINET_MB").value.trimmed().toLongLong(&ok);
    // For 512 the limit becomes 512 << 20 = 536,870,912 bytes; 0, 5000 or text keeps the 256 MB
    // default.
    if (ok && megabytes >= 1 && megabytes <= largestMaxCabinetMb)
        policy.maxCabinetBytes = megabytes << 20;
    policy.keys = trustedKeys(places.keyFolders);
    return policy;
}

} // namespace update
