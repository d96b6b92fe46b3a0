/*
 * Returns the host name that Qt reports as the station's computer name.
 */
#include "platform/StationName.h"

#include <QSysInfo>

namespace platform {

QString computerName() {
    return QSysInfo::machineHostName();
}

} // namespace platform
