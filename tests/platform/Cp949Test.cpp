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

TEST(Cp949, TheStartCheckFindsTheCodePageWithItsMicrosoftExtension) {
    // The program ends at start with this message when the check fails; this build has ICU.
    EXPECT_TRUE(cp949::isAvailable());
    EXPECT_TRUE(cp949::unavailableMessage.contains(u"949"));
}
