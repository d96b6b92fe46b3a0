/*
 * Reads [UPDATE] SERVER from the config file that IniProfile::resolve finds in the home folder,
 * trimmed, so a blank value reads as empty.
 */
#include "update/UpdateConfig.h"

#include "platform/IniProfile.h"
#include "platform/U_IniInfo.h"

namespace update {

QString readUpdateServer(const TIniInfo& ini) {
    const platform::IniProfile config(platform::IniProfile::resolve(
        ini.homeFolder(), QString::fromLatin1(TIniInfo::configFileName)));
    return config.read(u"UPDATE", u"SERVER").value.trimmed();
}

} // namespace update
