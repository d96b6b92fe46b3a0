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

// What a character the code page lacks becomes on the way out: one printable byte.
constexpr char replacementByte = '?';

// Bytes that are not text of the code page, one character at a time: a byte from 81h to FEh
// and the byte after it make one character when the code page has that character; any other
// byte from 80h up is one character when the code page has it alone (80h, FFh), else one
// replacement character, and the byte after it is read on its own (a bad lead byte never
// swallows the letter that follows it).
QString decodeEachCharacter(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            text += QChar(char16_t{byte});
            ++at;
            continue;
        }
        if (byte >= 0x81 && byte <= 0xfe && at + 1 < bytes.size()) {
            // A converter of its own for each pair: one that met an error keeps reporting it.
            QStringDecoder decoder(codecName, QStringConverter::Flag::Stateless);
            const QString one = decoder.decode(bytes.sliced(at, 2));
            if (!decoder.hasError() && one.size() == 1 && one[0] != QChar::ReplacementCharacter) {
                text += one;
                at += 2;
                continue;
            }
        }
        QStringDecoder decoder(codecName, QStringConverter::Flag::Stateless);
        const QString alone = decoder.decode(bytes.sliced(at, 1));
        text +=
            !decoder.hasError() && alone.size() == 1 ? alone : QString(QChar::ReplacementCharacter);
        ++at;
    }
    return text;
}

// Characters the code page does not have, one at a time: each becomes one '?', the rest keep
// their bytes.
QByteArray encodeEachCharacter(QStringView text) {
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2
                                                                                                : 1;
        QStringEncoder encoder(codecName, QStringConverter::Flag::Stateless);
        const QByteArray one = encoder.encode(text.sliced(at, length));
        bytes += encoder.hasError() || one.isEmpty() ? QByteArray(1, replacementByte) : one;
        at += length;
    }
    return bytes;
}

} // namespace

QByteArray encode(QStringView text) {
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder encoder(codecName, QStringConverter::Flag::Stateless);
    Q_ASSERT(encoder.isValid());
    const QByteArray bytes = encoder.encode(text);
    return encoder.hasError() ? encodeEachCharacter(text) : bytes;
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
    // Stateless: a lead byte at the end is an error, not kept for a next call.
    QStringDecoder decoder(codecName, QStringConverter::Flag::Stateless);
    Q_ASSERT(decoder.isValid());
    const QString text = decoder.decode(bytes);
    // The converter reads a bad lead byte together with the byte after it, and drops one at
    // the end: such text is read again one character at a time.
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return decodeEachCharacter(bytes);
    return text;
}

} // namespace platform::cp949
