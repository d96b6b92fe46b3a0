/*
 * Scans the version file line by line for "#version=" entries and returns the number of the last
 * one.
 */
#include "update/VersionFile.h"

#include <QString>

namespace update {

int remoteVersion(QStringView versionFile) {
    static constexpr QStringView marker = u"#version=";
    int version = 0;
    for (const QStringView line : versionFile.tokenize(u'\n')) {
        const QStringView entry = line.trimmed();
        if (!entry.startsWith(marker))
            continue;
        bool ok = false;
        const int number = entry.mid(marker.size()).toInt(&ok, 10);
        // A later bad entry overrides an earlier good one: "#version=5" followed by "#version=x"
        // gives -1.
        version = ok ? number : -1;
    }
    return version;
}

} // namespace update
