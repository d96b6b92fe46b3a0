#include "platform/Cp949.h"

#include <gtest/gtest.h>

using namespace platform;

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

TEST(Cp949, TheStartCheckFindsTheCodePageWithItsMicrosoftExtension) {
    // The program ends at start with this message when the check fails; this build has ICU.
    EXPECT_TRUE(cp949::isAvailable());
    EXPECT_TRUE(cp949::unavailableMessage.contains(u"949"));
}
