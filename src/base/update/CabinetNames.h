#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The names that a cabinet gives its members ("Ostra_Update.exe", "wav\Sound.wav").
namespace update {

// Where a member goes, relative to the folder it is unpacked into, with '/' between folders;
// nullopt for a name that would leave that folder or name no file there: an absolute path
// ("\x", "/x"), a drive letter or a stream (any ':'), a step of only dots and blanks (".."),
// an empty step ("a\\b", a trailing separator), control characters.
[[nodiscard]] std::optional<QString> memberPath(QStringView name);

} // namespace update
