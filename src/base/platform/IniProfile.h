#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// One INI file with the semantics of the Windows profile functions: section and key names
// match regardless of letter case, the file is opened anew on every call, text is code page
// 949, and a write touches only the line it concerns (the rest of the file stays byte for
// byte). Nothing is cached and nothing is reported: callers get a status or false.
class IniProfile final {
public:
    enum class Lookup { Found, Absent, Unreadable };
    struct ReadResult {
        Lookup lookup = Lookup::Absent;
        QString value;
    };

    explicit IniProfile(QString path);

    [[nodiscard]] ReadResult read(QStringView section, QStringView key) const;
    [[nodiscard]] bool write(QStringView section, QStringView key, QStringView value) const;

    [[nodiscard]] const QString& path() const { return m_path; }

    // The path of an existing file whose name matches fileName regardless of letter case, or
    // folder + fileName when there is none (Windows file names ignore case; ours do not).
    static QString resolve(const QString& folder, const QString& fileName);

private:
    QString m_path;
};

} // namespace platform
