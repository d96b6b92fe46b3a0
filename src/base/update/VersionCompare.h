#pragma once

namespace update {

// Whether the server offers a newer version than the program's: a program without version
// information (-1) never updates, and neither does an offer of 0 or less.
[[nodiscard]] bool offersUpdate(int localVersion, int remoteVersion);

} // namespace update
