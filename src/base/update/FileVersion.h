#pragma once

#include <QString>

// The version of a program file, read from the file itself: a Windows program's version
// resource, or the section ".plenvo.version" that our Linux build carries (see
// ProgramVersion.cpp).
namespace update {

// The minor part of the file version (5 for 1.5.0.3); -1 when the file has no version
// information, is missing, or cannot be read.
[[nodiscard]] int fileMinorVersion(const QString& path);

// The program file whose version the check compares: "Plenvo.exe" in the program folder,
// whatever its letter case, or where there is none, our Linux program "plenvo".
[[nodiscard]] QString programFile(const QString& programFolder);

} // namespace update
