/*
 * Keeps the folder and file name that every INI read and write goes to, and has IniProfile resolve
 * them anew on each call. It also records the last section, key and value for the accessors.
 * Folders are stored with forward slashes and a trailing slash, so the resolver gets the folder
 * followed by the name. IniFileSwitch points the component at another file in the home folder, and
 * useConfigIni() points it back at Config.Ini.
 */
#include "platform/U_IniInfo.h"

#include "platform/IniProfile.h"

#include <QDir>

namespace {

// For example "/opt/board" becomes "/opt/board/", and "/opt/board/" stays as it is.
QString withTrailingSeparator(const QString& folder) {
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace

TIniInfo::TIniInfo(QString homeFolder)
    : m_homeFolder(withTrailingSeparator(homeFolder))
    , m_filePath(m_homeFolder) {}

void TIniInfo::setFilePath(const QString& folder) {
    m_filePath = withTrailingSeparator(folder);
}

void TIniInfo::useConfigIni() {
    m_filePath = m_homeFolder;
    m_fileName = QString::fromLatin1(configFileName);
}

QString TIniInfo::currentFile() const {
    return platform::IniProfile::resolve(m_filePath, m_fileName);
}

QString TIniInfo::ReadString(const QString& section, const QString& ident,
                             const QString& defaultValue) {
    m_iniSection = section;
    m_iniIdent = ident;
    // The default stays the answer unless the key is found, also when the file is unreadable.
    m_returnValue = defaultValue;

    const platform::IniProfile profile(currentFile());
    const auto result = profile.read(section, ident);
    switch (result.lookup) {
    case platform::IniProfile::Lookup::Found:
        m_returnValue = result.value;
        break;
    case platform::IniProfile::Lookup::Absent:
        // A fresh installation's files fill themselves with the defaults.
        (void)profile.write(section, ident, defaultValue);
        break;
    case platform::IniProfile::Lookup::Unreadable:
        // Never write into a file that could not be read: that would lose its content.
        break;
    }
    return m_returnValue;
}

bool TIniInfo::WriteString(const QString& section, const QString& ident, const QString& value) {
    m_iniSection = section;
    m_iniIdent = ident;
    m_iniValue = value;
    const bool written = platform::IniProfile(currentFile()).write(section, ident, m_iniValue);
    // No written value stays in the component.
    m_iniValue.fill(QChar(u'\0'));
    m_iniValue.clear();
    return written;
}

IniFileSwitch::IniFileSwitch(TIniInfo& ini, const QString& fileName)
    : m_ini(ini) {
    m_ini.setFilePath(m_ini.homeFolder());
    m_ini.setFileName(fileName);
}

IniFileSwitch::~IniFileSwitch() {
    m_ini.useConfigIni();
}
