#include "platform/Cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace platform::cp949 {

namespace {
// "CP949" names IBM-949 in ICU and destroys the syllables that only the Microsoft extension
// (UHC) has, such as 똠; "windows-949" is the code page that Korean Windows uses.
constexpr auto codecName = "windows-949";

// The code page keeps the bytes below 0x80 for ASCII, and every byte of a two-byte character
// that could fall there follows a lead byte of 0x81 or above: text without such a byte or
// character is converted as Latin-1. Most values the POS stores (keys, times, numbers, codes)
// are ASCII, and opening the converter costs more than reading them.
bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}
} // namespace

QByteArray encode(QStringView text) {
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder encoder(codecName);
    Q_ASSERT(encoder.isValid());
    return encoder.encode(text);
}

bool isAvailable() {
    // 똠 exists only in the Microsoft extension: a codec of the plain Korean standard would
    // destroy it.
    const QString probe = QStringLiteral("똠");
    QStringEncoder encoder(codecName);
    QStringDecoder decoder(codecName);
    if (!encoder.isValid() || !decoder.isValid())
        return false;
    const QByteArray bytes = encoder.encode(probe);
    return !encoder.hasError() && bytes == QByteArray::fromHex("8c63") &&
           decoder.decode(bytes) == probe && !decoder.hasError();
}

QString decode(QByteArrayView bytes) {
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(codecName);
    Q_ASSERT(decoder.isValid());
    return decoder.decode(bytes);
}

} // namespace platform::cp949
