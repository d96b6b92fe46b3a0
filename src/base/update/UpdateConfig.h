#pragma once

#include <QString>

class TIniInfo;

// Config.Ini's [UPDATE] SERVER: the address of the update server ("http://host[:port]", a bare
// "host" means http). Empty or absent, the program checks for no update. The key is only read:
// an installation without an update server keeps its Config.Ini as it was.
namespace update {

[[nodiscard]] QString readUpdateServer(const TIniInfo& ini);

} // namespace update
