#pragma once

#include <QString>

namespace platform {

// The computer's name as the operating system reports it: the station's identity in the POS
// tables (excluded products, options, kitchen history).
QString computerName();

} // namespace platform
