/*
 * Reads and changes single keys of an INI file kept as code page 949 bytes, working on raw lines
 * so that lines it does not touch are written back as they were. read and write both split the
 * file into lines, find the first section header matching the name regardless of case, then the
 * first key line in that section's body. write rebuilds the file from the line list and replaces
 * it through QSaveFile.
 */
#include "platform/IniProfile.h"

#include "platform/Cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace platform {

namespace {

QList<QByteArray> splitLines(const QByteArray& content) {
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the break after the last line
    // Only a CR at a line's end is dropped, so CRLF and LF files give the same lines; write picks
    // the line break again.
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

std::optional<QString> sectionName(const QByteArray& line) {
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    // Without a closing bracket the rest of the line is the name; with one, text after it is
    // ignored, so "[Main] x" names Main.
    const QByteArray name = trimmed.mid(1, close < 0 ? -1 : close - 1);
    return cp949::decode(name).trimmed();
}

struct KeyLine {
    QString key;
    QByteArray rawValue;
};

std::optional<KeyLine> keyLine(const QByteArray& line) {
    // Split at the first '=', so a value may itself hold '=' signs.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return KeyLine{cp949::decode(line.left(eq)).trimmed(), line.mid(eq + 1)};
}

QString valueText(const QByteArray& raw) {
    // A mismatched pair such as "abc' keeps both quotes.
    QByteArray value = raw.trimmed();
    // Like the profile functions, a value enclosed in a pair of quotes is given without them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return cp949::decode(value);
}

bool sameName(QStringView a, QStringView b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Index range [first, last) of the section's body, or nullopt when the section is absent.
struct SectionRange {
    // Index of the header line; the body starts after it.
    qsizetype header;
    // Index of the next header, or the line count when the section runs to the end of the file.
    qsizetype end;
};

std::optional<SectionRange> findSection(const QList<QByteArray>& lines, QStringView section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionName(lines[end]))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> findKey(const QList<QByteArray>& lines, SectionRange range,
                                 QStringView key) {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const auto entry = keyLine(lines[i]);
        // A line beginning with ';' is a comment even when it holds '=', so ";Port=1" never
        // matches Port.
        if (entry && !lines[i].trimmed().startsWith(';') && sameName(entry->key, key))
            return i;
    }
    return std::nullopt;
}

} // namespace

IniProfile::IniProfile(QString path)
    : m_path(std::move(path)) {}

QString IniProfile::resolve(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    if (QFileInfo::exists(exact))
        return exact;
    // Hidden and system files count too; the first entry equal regardless of case is taken.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return exact;
}

IniProfile::ReadResult IniProfile::read(QStringView section, QStringView key) const {
    QFile file(m_path);
    // A missing file, section or key all read as Absent; only a file that exists but fails to open
    // or read is Unreadable.
    if (!file.exists())
        return {Lookup::Absent, {}};
    if (!file.open(QIODevice::ReadOnly))
        return {Lookup::Unreadable, {}};
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {Lookup::Unreadable, {}};

    const QList<QByteArray> lines = splitLines(content);
    const auto range = findSection(lines, section);
    if (!range)
        return {Lookup::Absent, {}};
    const auto index = findKey(lines, *range, key);
    if (!index)
        return {Lookup::Absent, {}};
    return {Lookup::Found, valueText(keyLine(lines[*index])->rawValue)};
}

bool IniProfile::write(QStringView section, QStringView key, QStringView value) const {
    QByteArray content;
    QFile existing(m_path);
    if (existing.exists()) {
        // The owner's write bit stands in for the Windows read-only attribute: it holds for
        // root too, who may write anything on this platform.
        if (!(existing.permissions() & QFileDevice::WriteOwner))
            return false;
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        content = existing.readAll();
        if (existing.error() != QFileDevice::NoError)
            return false;
        existing.close();
    }

    // A file using CRLF anywhere, or a new or empty one, is written with CRLF; an LF-only file
    // stays LF. Every line, the last included, ends with the break.
    const QByteArray eol = content.isEmpty() || content.contains("\r\n") ? "\r\n" : "\n";
    QList<QByteArray> lines = splitLines(content);
    const QByteArray entry = cp949::encode(key) + '=' + cp949::encode(value);

    if (const auto range = findSection(lines, section)) {
        if (const auto index = findKey(lines, *range, key)) {
            // The bytes up to and including the first '=' stay as they were, key spelling and
            // spacing included; the new value follows without quotes.
            const qsizetype eq = lines[*index].indexOf('=');
            lines[*index] = lines[*index].left(eq + 1) + cp949::encode(value);
        } else {
            // The key goes after the section's last non-blank line, keeping blank separators
            // before the next header: for [A], x=1, blank, [B] it lands right after x=1.
            qsizetype insertAt = range->end;
            while (insertAt > range->header + 1 && lines[insertAt - 1].trimmed().isEmpty())
                --insertAt;
            lines.insert(insertAt, entry);
        }
    } else {
        lines.append('[' + cp949::encode(section) + ']');
        lines.append(entry);
    }

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& line : std::as_const(lines)) {
        out.write(line);
        out.write(eol);
    }
    // The file is replaced only if every write succeeded; otherwise the old one stays.
    return out.commit();
}

} // namespace platform
