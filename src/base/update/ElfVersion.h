#pragma once

#include "update/ByteSource.h"

// The version that our Linux build carries (ProgramVersion.cpp): the section ".plenvo.version"
// of an ELF64 little-endian file, four 16-bit numbers, major first.
namespace update {

// The minor number (the second); -1 when the bytes are not such a file, have no such section,
// or any offset or size of the headers leads outside the file.
[[nodiscard]] int minorFromElf(const ByteSource& file);

} // namespace update
