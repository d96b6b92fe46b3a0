#pragma once

#include "update/Cabinet.h"
#include "update/Minisign.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

// What this PC trusts for its self-update. It is kept where the kitchen's login cannot write,
// as apt keeps its keys: the publishers' public keys in root's folders and root's
// /etc/plenvo/update.conf. Config.Ini is no such place: it lies in the program folder, which the
// kitchen's login and every unpacked cabinet may write.
namespace update {

// Where the trust is read from. The program always uses these defaults; tests point them at
// folders of their own.
struct TrustPlaces {
    // Every "*.pub" file (a minisign public key) in these folders: the package's keys, then
    // the installer's.
    QStringList keyFolders{QStringLiteral("/usr/share/plenvo/update-keys"),
                           QStringLiteral("/etc/plenvo/update-keys")};
    QString configFile = QStringLiteral("/etc/plenvo/update.conf");
    // For an https server: the certificate authorities to trust instead of the system's.
    QList<QSslCertificate> certificateAuthorities{};
    CabinetLimits cabinetLimits{};
};

inline constexpr qint64 defaultMaxCabinetMb = 256;
inline constexpr qint64 largestMaxCabinetMb = 4096;

// The trust read from its places. update.conf, section [UPDATE]:
//   ALLOW_UNSIGNED=1  the update server's files are taken without signatures, as before the
//                     signatures existed (any other value, or none: signatures are required)
//   MAX_CABINET_MB=N  the largest UpdateV.cab that is downloaded, 1 to 4096 (default 256;
//                     anything else counts as the default)
struct UpdatePolicy {
    bool allowUnsigned = false;
    qint64 maxCabinetBytes = defaultMaxCabinetMb << 20;
    QList<minisign::PublicKey> keys;
    TrustPlaces places;
};

[[nodiscard]] UpdatePolicy readUpdatePolicy(const TrustPlaces& places);

} // namespace update
