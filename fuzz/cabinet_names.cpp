// A cabinet member name, any text: a path it gives stays inside the folder it is unpacked into.
#include "update/CabinetNames.h"

#include <QList>
#include <QString>

#include <cstdlib>

namespace {

void check(const QString& name) {
    const auto path = update::memberPath(name);
    if (!path)
        return;
    if (path->isEmpty() || path->startsWith(u'/') || path->endsWith(u'/') ||
        path->contains(u'\\') || path->contains(u':') || path->contains(u"//"))
        std::abort();
    for (const QStringView step : QStringView(*path).split(u'/')) {
        if (step == u"." || step == u"..")
            std::abort();
        for (const QChar c : step) {
            if (c.unicode() < 0x20)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    check(QString(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2)));
    return 0;
}
