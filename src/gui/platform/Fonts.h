#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The windows name the fonts of a Korean Windows installation (굴림체, 굴림, 맑은 고딕,
// 나눔고딕, MS Sans Serif). Here those names are mapped once, at start, to the Nanum fonts
// that Debian ships: 굴림체 to the fixed-width NanumGothicCoding (Hangul two columns wide,
// so byte columns line up as they do in 굴림체), the others to NanumGothic.
void installFontSubstitutes();

// A font by its Windows name with a height in pixels, as the windows' designs give them.
QFont pixelFont(const QString& family, int pixelSize, bool bold);

} // namespace platform
