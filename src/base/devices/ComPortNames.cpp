/*
 * Maps COM port names to Linux device paths, by the fixed rule that COMn is /dev/ttyS(n-1) or
 * through Config.Ini with that rule as the default.
 */
#include "devices/ComPortNames.h"

#include "platform/U_IniInfo.h"

namespace devices {

namespace {

const QString section = QStringLiteral("COM PORTS");

// "COM3", " com3 ", "\\.\COM3" all name COM3.
QString comName(QStringView portName) {
    QStringView name = portName.trimmed();
    // Strips the Windows device prefix, so \\.\COM10 reads as COM10.
    if (name.startsWith(u"\\\\.\\"))
        name = name.mid(4);
    return name.toString().toUpper();
}

bool isPath(QStringView portName) {
    return portName.trimmed().startsWith(u'/');
}

} // namespace

QString defaultDevicePath(QStringView portName) {
    if (isPath(portName))
        return portName.trimmed().toString();
    const QString name = comName(portName);
    if (!name.startsWith(u"COM"))
        return {};
    bool ok = false;
    const int number = QStringView(name).mid(3).toInt(&ok, 10);
    // The round trip rejects forms that toInt accepts, such as COM03 or COM+3; COM3 gives number 3
    // and /dev/ttyS2.
    if (!ok || number < 1 || name.mid(3) != QString::number(number))
        return {};
    return QStringLiteral("/dev/ttyS") + QString::number(number - 1);
}

QString serialDevicePath(TIniInfo& ini, const QString& portName) {
    if (isPath(portName))
        return portName.trimmed();
    const QString name = comName(portName);
    // A blank name yields no path instead of a lookup under an empty key.
    if (name.isEmpty())
        return {};
    ini.useConfigIni();
    return ini.ReadString(section, name, defaultDevicePath(name)).trimmed();
}

} // namespace devices
