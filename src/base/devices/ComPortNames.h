#pragma once

#include <QString>
#include <QStringView>

class TIniInfo;

// Linux has no COM names. The ports the kitchen's settings name (the printer's "COM" + number,
// the pager's PORT_NO) are found through Config.Ini's [COM PORTS] section, one key per name:
//
//   [COM PORTS]
//   COM1=/dev/ttyUSB0
//   COM3=/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0
//
// A name without a key gets its default written there: COMn is /dev/ttySn-1. A name that is
// already a path (it begins with "/") is used as it is, without the section.
namespace devices {

// The default device of a port name: COM1 is /dev/ttyS0, COM10 (also written \\.\COM10) is
// /dev/ttyS9; a path stays as it is; anything else (COM0 included) has none and is empty.
[[nodiscard]] QString defaultDevicePath(QStringView portName);

// The device of a port name as this computer's Config.Ini gives it. Every read of the section
// goes through here; it leaves the INI component on Config.Ini.
[[nodiscard]] QString serialDevicePath(TIniInfo& ini, const QString& portName);

} // namespace devices
