#include "platform/Cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform::cp949 {

namespace {
// "CP949" names IBM-949 in ICU and destroys the syllables that only the Microsoft extension
// (UHC) has, such as 똠; "windows-949" is the code page that Korean Windows uses.
constexpr auto codecName = "windows-949";
} // namespace

QByteArray encode(QStringView text) {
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
    QStringDecoder decoder(codecName);
    Q_ASSERT(decoder.isValid());
    return decoder.decode(bytes);
}

} // namespace platform::cp949
