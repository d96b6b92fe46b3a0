#pragma once

#include <QString>

class TIniInfo;

// Config.Ini's [Call Transmitter] section: the pager transmitter's port and rate. Every read and
// write of those keys goes through here.
namespace devices {

struct PagerConfig {
    bool configured = false;
    QString portName; // PORT_NO as written: "COM3" or a device path
    qint32 rate = 9600;
};

// Reads PORT_NO and PORT_RATE (a missing key is written empty). The pager is configured only
// when both are set; otherwise both keys are written empty, so that an incomplete setting is
// cleared.
[[nodiscard]] PagerConfig readPagerConfig(TIniInfo& ini);

} // namespace devices
