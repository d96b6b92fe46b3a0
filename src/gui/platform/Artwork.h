#pragma once

#include <QPixmap>
#include <QStringView>

namespace platform::artwork {

// The program's own pictures, compiled in from resources/artwork.
inline constexpr QStringView mainBackground = u":/artwork/main-background.svg";
inline constexpr QStringView splash = u":/artwork/splash.svg";
inline constexpr QStringView panelBase = u":/artwork/panel-base.svg";
inline constexpr QStringView optionsBackground = u":/artwork/options-background.svg";
inline constexpr QStringView printSetting = u":/artwork/print-setting.svg";

// The picture at its own size (in device-independent pixels); an empty pixmap when it cannot
// be read.
QPixmap render(QStringView resource);

} // namespace platform::artwork
