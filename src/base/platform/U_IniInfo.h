#pragma once

#include <QString>

// The program's INI component: every read and write of Config.Ini, Option.ini and the update
// log goes through the one instance that the main window owns (MainConfig). The file is
// opened anew on every call; nothing is cached. Errors are never reported: a read falls back
// to its default, a write returns false.
class TIniInfo final {
public:
    enum class IniCommand { IniRead, IniWrite };

    static constexpr auto configFileName = "Config.Ini";

    // homeFolder is the executable's folder: where FilePath starts and where useConfigIni()
    // points back to.
    explicit TIniInfo(QString homeFolder);

    // The stored value of the key, or the default when the key is absent; an absent key gets
    // the default written into the file (file and section created as needed). A key present
    // with an empty value yields the empty text.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue);
    // Writes the value; false when the file cannot be written. The component keeps no copy of
    // the value afterwards.
    bool WriteString(const QString& section, const QString& ident, const QString& value);

    // Back to "Config.Ini" in the executable's folder.
    void useConfigIni();

    [[nodiscard]] const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& folder);
    [[nodiscard]] const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    [[nodiscard]] IniCommand iniCommand() const { return m_iniCommand; }
    void setIniCommand(IniCommand command) { m_iniCommand = command; }
    [[nodiscard]] const QString& iniSection() const { return m_iniSection; }
    [[nodiscard]] const QString& iniIdent() const { return m_iniIdent; }
    [[nodiscard]] const QString& iniValue() const { return m_iniValue; }
    [[nodiscard]] const QString& returnValue() const { return m_returnValue; }
    [[nodiscard]] const QString& homeFolder() const { return m_homeFolder; }

private:
    [[nodiscard]] QString currentFile() const;

    QString m_homeFolder;
    QString m_filePath;
    QString m_fileName = QStringLiteral("Default.Ini");
    IniCommand m_iniCommand = IniCommand::IniRead;
    QString m_iniSection;
    QString m_iniIdent;
    QString m_iniValue;
    QString m_returnValue;
};

// Points the component at another file for the lifetime of this object and back at
// "Config.Ini" in the executable's folder afterwards, also when the work in between throws.
class IniFileSwitch final {
public:
    IniFileSwitch(TIniInfo& ini, const QString& fileName);
    ~IniFileSwitch();
    IniFileSwitch(const IniFileSwitch&) = delete;
    IniFileSwitch& operator=(const IniFileSwitch&) = delete;

private:
    TIniInfo& m_ini;
};
