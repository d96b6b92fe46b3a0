#pragma once

#include <QStringView>

// The update server's version file: plain text, one entry per line; the line that starts with
// "#version=" carries the version number on offer.
namespace update {

// The number on offer. Every line is trimmed; the last line that begins with "#version=" counts;
// what follows the "=" is read as a decimal number (-1 when it is not one). Without such a line
// the number is 0.
[[nodiscard]] int remoteVersion(QStringView versionFile);

} // namespace update
