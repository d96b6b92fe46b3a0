/*
 * Both separators become a backslash before splitting, so "wav/Sound.wav" and "wav\Sound.wav" both
 * give "wav/Sound.wav", while "..\x" and "\x", whose first step is empty, give nullopt.
 */
#include "update/CabinetNames.h"

#include <QStringList>

#include <algorithm>

namespace update {

std::optional<QString> memberPath(QStringView name) {
    QStringList steps;
    const QString unified = name.toString().replace(u'/', u'\\');
    for (const QStringView step : QStringView(unified).split(u'\\')) {
        const bool onlyDots =
            std::all_of(step.begin(), step.end(), [](QChar c) { return c == u'.' || c == u' '; });
        const bool strange = std::any_of(step.begin(), step.end(),
                                         [](QChar c) { return c == u':' || c.unicode() < 0x20; });
        if (step.isEmpty() || onlyDots || strange)
            return std::nullopt;
        steps.append(step.toString());
    }
    if (steps.isEmpty())
        return std::nullopt;
    return steps.join(u'/');
}

} // namespace update
