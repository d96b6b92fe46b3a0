// The update server's version file, any text in UTF-8 or UTF-16.
#include "update/VersionFile.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    (void)update::remoteVersion(QString::fromUtf8(chars, length));
    (void)update::remoteVersion(
        QString(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2)));
    return 0;
}
