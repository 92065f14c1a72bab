/*
 * Checks the conversion between QString and the single-byte Cyrillic code page through
 * from_cp1251, to_cp1251 and is_storable_text. All 256 bytes decode to one character each and
 * encode back unchanged, and chosen bytes are checked in both directions, including 0x98, which
 * decodes to U+0098. Encoding writes one '?' for each character the page cannot hold, and a
 * surrogate pair counts as one character. is_storable_text accepts empty text and tabs but refuses
 * line breaks, NUL and unmappable characters.
 */
#include "platform/text/cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, EveryByteSurvivesARoundTrip)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    const QString text = from_cp1251(bytes);
    // A size of 256 shows that each byte became exactly one UTF-16 unit, so encoding back is a
    // byte-for-byte inverse.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(to_cp1251(text), bytes);
}

TEST(Cp1251, KnownMappingsBothWays)
{
    const struct {
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {0x41, u'A'},   {0xC0, u'А'},   {0xDF, u'Я'},   {0xE0, u'а'},   {0xFF, u'я'},
        {0xA8, u'Ё'},   {0xB8, u'ё'},   {0xB9, u'№'},   {0x88, u'€'},   {0x80, u'Ђ'},
        {0xA5, u'Ґ'},   {0xB4, u'ґ'},   {0x96, u'–'},   {0xA0, 0x00A0}, {0x98, 0x0098},
    };
    for (const auto& c : cases) {
        const QByteArray byte(1, char(c.byte));
        EXPECT_EQ(from_cp1251(byte), QString(QChar(c.character))) << int(c.byte);
        EXPECT_EQ(to_cp1251(QString(QChar(c.character))), byte) << int(c.byte);
    }
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeOneQuestionMark)
{
    EXPECT_EQ(to_cp1251(u"a\u4E2Db"), QByteArray("a?b"));
    EXPECT_EQ(to_cp1251(u"x\U0001F600y"), QByteArray("x?y"));  // a surrogate pair
    EXPECT_EQ(to_cp1251(QString(QChar(0xD800))), QByteArray("?"));  // a lone surrogate
    EXPECT_EQ(to_cp1251(u"\u00FC"), QByteArray("?"));  // Latin-1 but not Cyrillic
}

TEST(Cp1251, CyrillicTextTakesOneBytePerCharacter)
{
    const QString text = QStringLiteral("Протокол № 15: проба «Ёж», 0,85 мкл");
    const QByteArray bytes = to_cp1251(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_FALSE(bytes.contains('?'));
    EXPECT_EQ(from_cp1251(bytes), text);
}

TEST(Cp1251, StorableTextIsOneLineOfTheCodePage)
{
    // A literal '?' counts as storable even though encoding also writes it for characters the page
    // cannot hold.
    EXPECT_TRUE(is_storable_text(u"HBV-2 проба №5, ?"));
    EXPECT_TRUE(is_storable_text(u""));
    EXPECT_TRUE(is_storable_text(u"a\tb"));
    EXPECT_FALSE(is_storable_text(u"one\r\ntwo"));
    EXPECT_FALSE(is_storable_text(u"one\ntwo"));
    EXPECT_FALSE(is_storable_text(QString("a") + QChar(0) + "b"));
    EXPECT_FALSE(is_storable_text(u"\u4E2D"));
    EXPECT_FALSE(is_storable_text(u"\U0001F600"));
    EXPECT_FALSE(is_storable_text(u"\u00FC"));
}
