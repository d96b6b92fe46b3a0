// The INI profile file: any file content, then a read, a write and a read back of a section and
// key taken from the input. A value written under a plain name reads back as written.
#include "platform/IniProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>

namespace {

QString text(FuzzedDataProvider& input) {
    const std::string bytes = input.ConsumeRandomLengthString(24);
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool plain(const QString& name) {
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    FuzzedDataProvider input(data, size);
    const QString section = text(input);
    const QString key = text(input);
    const QString value = text(input);
    const std::string content = input.ConsumeRemainingBytesAsString();

    const QString path = folder.filePath(QStringLiteral("Config.Ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(content.data(), static_cast<qint64>(content.size()));
    file.close();

    const platform::IniProfile profile(path);
    (void)profile.read(section, key);
    if (!profile.write(section, key, value))
        std::abort();
    const auto back = profile.read(section, key);
    if (plain(section) && plain(key) && (value.isEmpty() || plain(value)) &&
        (back.lookup != platform::IniProfile::Lookup::Found || back.value != value))
        std::abort();
    return 0;
}
