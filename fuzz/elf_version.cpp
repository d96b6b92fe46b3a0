// The version reader of a Linux program file on any bytes: section offsets and sizes from the
// file never lead a read outside it, and a version found is a 16-bit number.
#include "update/ElfVersion.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const update::MemoryBytes bytes(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const int minor = update::minorFromElf(bytes);
    if (minor < -1 || minor > 0xffff)
        std::abort();
    return 0;
}
