#pragma once

#include <QSize>
#include <QString>
#include <QStringView>

class TIniInfo;

// How the board, designed for 1024 x 768, uses a larger screen. Config.Ini [DISPLAY] SCALE:
//   FILL    (the default) the whole program grows by the largest factor at which the board
//           still fits the screen, keeping its proportions; the rest of the screen stays black
//   OFF     the board keeps its design size
//   a number from 1 to 4, such as 1.25: that factor, whatever the screen
// Anything else counts as FILL. The program never shrinks below its design size: on a screen
// smaller than 1024 x 768 it shows as it always has.
namespace app {

inline constexpr QSize boardDesignSize{1024, 768};

// The factor for the stored setting on a screen of this size (the screen as the window system
// reports it before any scaling of ours).
[[nodiscard]] double displayScaleFactor(QStringView setting, QSize screen);

// The stored setting; an absent key is written with its default, so the installer finds it in
// the file.
[[nodiscard]] QString readDisplayScale(TIniInfo& ini);

} // namespace app
