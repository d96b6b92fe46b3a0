// Compiled into the program itself: its file version where update::fileMinorVersion finds it in
// the executable file, as a Windows program carries its version resource. The numbers come from
// the project's version in CMakeLists.txt (PLENVO_FILE_VERSION: major, minor, release, build).

#include <cstdint>

[[gnu::used, gnu::section(".plenvo.version")]] static const std::uint16_t plenvoFileVersion[4] = {
    PLENVO_FILE_VERSION};
