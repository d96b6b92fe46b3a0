#include "platform/Cp949.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace Qt::Literals::StringLiterals;

TEST(Cp949, EncodesHangulAsMicrosoftCodePage949Bytes) {
    // 똠 exists only in the Microsoft extension of the code page (not in EUC-KR).
    EXPECT_EQ(cp949::encode(u"똠양꿍"), QByteArray::fromHex("8c63bee7b2e1"));
    EXPECT_EQ(cp949::decode(QByteArray::fromHex("8c63bee7b2e1")), QStringLiteral("똠양꿍"));
}

TEST(Cp949, RoundTripsMixedText) {
    const QString text = QStringLiteral("(S)김치찌개 x2 'A-1' 뷁");
    EXPECT_EQ(cp949::decode(cp949::encode(text)), text);
    EXPECT_EQ(cp949::encode(u"abc 123"), QByteArray("abc 123"));
}

TEST(Cp949, AsciiConvertsAsTheCodePageDoes) {
    // ASCII takes a shortcut past the converter: each of its characters, alone and beside a
    // Hangul syllable (through the converter), must come out the same.
    for (char16_t c = 0; c < 0x80; ++c) {
        const QString ascii(QChar{c});
        const QByteArray byte(1, static_cast<char>(c));
        const QString afterHangul = u"똠" + ascii;
        const QByteArray afterHangulBytes = QByteArray::fromHex("8c63") + byte;
        EXPECT_EQ(cp949::encode(ascii), byte) << int(c);
        EXPECT_EQ(cp949::decode(byte), ascii) << int(c);
        EXPECT_EQ(cp949::encode(afterHangul), afterHangulBytes) << int(c);
        EXPECT_EQ(cp949::decode(afterHangulBytes), afterHangul) << int(c);
    }
}

TEST(Cp949, ABadByteIsOneReplacementCharacterAndNeverSwallowsTheNextByte) {
    const QChar bad = QChar::ReplacementCharacter;
    const struct {
        const char* hex;
        QString text;
        const char* backHex; // the text encoded again: each replacement character is one '?'
    } cases[] = {
        {"fe43", bad + u"C"_qs, "3f43"},                 // a lead byte before a letter
        {"8c63fe43", u"똠"_qs + bad + u"C", "8c633f43"}, // after a syllable
        {"c841b0a1", bad + u"A가"_qs, "3f41b0a1"},       // a lead whose trail range has no 41h
        {"fe8c63", bad + u"똠"_qs, "3f8c63"},            // a bad lead before a syllable
        {"41c8", u"A"_qs + bad, "413f"},                 // a lead byte at the end
        {"c8", QString(bad), "3f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const QString text = cp949::decode(QByteArray::fromHex(c.hex));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(cp949::encode(text).toHex(), QByteArray(c.backHex));
    }
}

TEST(Cp949, TheStartCheckFindsTheCodePageWithItsMicrosoftExtension) {
    // The program ends at start with this message when the check fails; this build has ICU.
    EXPECT_TRUE(cp949::isAvailable());
    EXPECT_TRUE(cp949::unavailableMessage.contains(u"949"));
}
