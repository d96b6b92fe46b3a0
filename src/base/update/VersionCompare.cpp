/*
 * Offers an update only when the local version is known (0 or more) and strictly below the remote
 * one.
 */
#include "update/VersionCompare.h"

namespace update {

bool offersUpdate(int localVersion, int remoteVersion) {
    return localVersion >= 0 && localVersion < remoteVersion;
}

} // namespace update
