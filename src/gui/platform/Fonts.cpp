/*
 * Maps Windows font names to Nanum fonts and builds pixel-sized fonts by those names.
 */
#include "platform/Fonts.h"

#include <QStringList>

namespace platform {

void installFontSubstitutes() {
    const QString gothic = QStringLiteral("NanumGothic");
    // Given as a list, NanumGothicCoding is tried first, with NanumGothic as the fallback.
    QFont::insertSubstitutions(QStringLiteral("굴림체"),
                               QStringList{QStringLiteral("NanumGothicCoding"), gothic});
    QFont::insertSubstitution(QStringLiteral("굴림"), gothic);
    QFont::insertSubstitution(QStringLiteral("맑은 고딕"), gothic);
    QFont::insertSubstitution(QStringLiteral("나눔고딕"), gothic);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               QStringList{QStringLiteral("DejaVu Sans"), gothic});
}

QFont pixelFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    // Sized in pixels, not points, so the height does not follow the screen's dots per inch.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace platform
