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

QString decode(QByteArrayView bytes) {
    QStringDecoder decoder(codecName);
    Q_ASSERT(decoder.isValid());
    return decoder.decode(bytes);
}

} // namespace platform::cp949
