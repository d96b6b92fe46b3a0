/*
 * Picks the board's scale factor from the stored setting. OFF gives 1, a number from 1 to 4 is
 * used as it stands, and anything else fits the design size to the screen, clamped to between 1
 * and 4; readDisplayScale supplies the stored text.
 */
#include "app/DisplayScale.h"

#include "platform/U_IniInfo.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr double largestFactor = 4.0;

} // namespace

double displayScaleFactor(QStringView setting, QSize screen) {
    const QString text = setting.trimmed().toString();
    if (text.compare(u"OFF", Qt::CaseInsensitive) == 0)
        return 1.0;
    bool isNumber = false;
    const double fixed = text.toDouble(&isNumber);
    // A number outside 1 to 4, such as 0.5 or 5, is not clamped: it falls through to the fit.
    // isfinite also rejects infinity and NaN.
    if (isNumber && std::isfinite(fixed) && fixed >= 1.0 && fixed <= largestFactor)
        return fixed;
    if (screen.isEmpty())
        return 1.0;
    // The factor is the smaller of the two axes. For example, on a 1920 x 1080 screen: 1920/1024 =
    // 1.875 and 1080/768 = 1.40625, so the factor is 1.40625.
    const double fits = std::min(double(screen.width()) / boardDesignSize.width(),
                                 double(screen.height()) / boardDesignSize.height());
    return std::clamp(fits, 1.0, largestFactor);
}

QString readDisplayScale(TIniInfo& ini) {
    ini.useConfigIni();
    return ini.ReadString(QStringLiteral("DISPLAY"), QStringLiteral("SCALE"),
                          QStringLiteral("FILL"));
}

} // namespace app
