/*
 * Tests the binary Set.ini format against a byte image built by hand. The helpers encode each kind
 * of field: 32-bit little-endian integers, floats by their bit pattern, single bytes, and strings
 * as a length that counts a trailing zero, then the text and that zero. example pairs a
 * Global_Data with its image; set_ini_bytes must produce that image and read_set_ini must give the
 * data back. Further tests cut or damage the image to check that reading stops at the first bad
 * field and keeps the start values from there on.
 */
#include "app/set_ini.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

QByteArray le32(uint32_t value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    return QByteArray(raw, 4);
}

// The float is written through its raw bits, so -0.0 and any other pattern survive unchanged.
QByteArray f32(float value)
{
    return le32(std::bit_cast<uint32_t>(value));
}

QByteArray str(const QByteArray& text)
{
    // The length counts the text plus its trailing zero; e.g. "A\r\n" gives length 4, then three
    // bytes of text and a zero, 8 bytes in all.
    return le32(uint32_t(text.size() + 1)) + text + QByteArray(1, '\0');
}

QByteArray u8(uint8_t value)
{
    return QByteArray(1, char(value));
}

// A settings file written field by field from the format, not by our writer.
struct Example {
    Global_Data data;
    QByteArray bytes;
};

Example example()
{
    Example e;
    Global_Data& d = e.data;
    d.Test = "HBV\r\nHCV\r\n";
    d.Operator = "Иванов\r\n";
    d.Dir = "C:\\Results\\\r\n";
    d.Lim = "1.5\r\n3.0\r\n";
    d.Channel_Types = "a4\r\na1\r\n";
    d.Lim_Def = "1.5\r\n3.0\r\n1.2\r\n";
    d.Num_Background = 1;
    d.Num_Separate = 0;
    d.Offset = -12;
    d.Coef_fam = 0.1f;
    d.Coef_hex = -0.0f;
    d.Fon_fam = 300;
    d.Fon_hex = -1;
    d.Id_By_Number = 1;
    d.Result_Colors = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xFFFFFFFF, 0x80000005, 0};
    d.Font_Result = "Times New Roman\r\n10\r\n0\r\nfsBold\r\n";
    d.Font_Application = "Arial\r\n8\r\n255\r\nfsNormal\r\n";
    d.Offset_Fam = 1.5f;
    d.Offset_Hex = -2.25f;
    d.Err_fon = 15;
    d.Enable_Multiplex = 1;
    d.Disable_BK = 0;
    d.Language = 2;

    // The order here is the file's order: six strings, two bytes, an integer, two floats, two
    // integers and a byte, then the colours, two font strings and the tail fields.
    e.bytes = str("HBV\r\nHCV\r\n") + str("\xC8\xE2\xE0\xED\xEE\xE2\r\n") + str("C:\\Results\\\r\n")
            + str("1.5\r\n3.0\r\n") + str("a4\r\na1\r\n") + str("1.5\r\n3.0\r\n1.2\r\n") + u8(1) + u8(0)
            + le32(uint32_t(-12)) + f32(0.1f) + f32(-0.0f) + le32(300) + le32(uint32_t(-1)) + u8(1);
    for (uint32_t color : d.Result_Colors)
        e.bytes += le32(color);
    e.bytes += str("Times New Roman\r\n10\r\n0\r\nfsBold\r\n") + str("Arial\r\n8\r\n255\r\nfsNormal\r\n") + f32(1.5f)
             + f32(-2.25f) + le32(15) + u8(1) + u8(0) + le32(2);
    return e;
}

// Floats are compared by bit pattern because == treats -0.0 and 0.0 as equal.
void expect_same_bits(const Global_Data& a, const Global_Data& b)
{
    EXPECT_EQ(a.Test, b.Test);
    EXPECT_EQ(a.Operator, b.Operator);
    EXPECT_EQ(a.Dir, b.Dir);
    EXPECT_EQ(a.Lim, b.Lim);
    EXPECT_EQ(a.Channel_Types, b.Channel_Types);
    EXPECT_EQ(a.Lim_Def, b.Lim_Def);
    EXPECT_EQ(a.Num_Background, b.Num_Background);
    EXPECT_EQ(a.Num_Separate, b.Num_Separate);
    EXPECT_EQ(a.Offset, b.Offset);
    EXPECT_EQ(std::bit_cast<uint32_t>(a.Coef_fam), std::bit_cast<uint32_t>(b.Coef_fam));
    EXPECT_EQ(std::bit_cast<uint32_t>(a.Coef_hex), std::bit_cast<uint32_t>(b.Coef_hex));
    EXPECT_EQ(a.Fon_fam, b.Fon_fam);
    EXPECT_EQ(a.Fon_hex, b.Fon_hex);
    EXPECT_EQ(a.Id_By_Number, b.Id_By_Number);
    EXPECT_EQ(a.Result_Colors, b.Result_Colors);
    EXPECT_EQ(a.Font_Result, b.Font_Result);
    EXPECT_EQ(a.Font_Application, b.Font_Application);
    EXPECT_EQ(std::bit_cast<uint32_t>(a.Offset_Fam), std::bit_cast<uint32_t>(b.Offset_Fam));
    EXPECT_EQ(std::bit_cast<uint32_t>(a.Offset_Hex), std::bit_cast<uint32_t>(b.Offset_Hex));
    EXPECT_EQ(a.Err_fon, b.Err_fon);
    EXPECT_EQ(a.Enable_Multiplex, b.Enable_Multiplex);
    EXPECT_EQ(a.Disable_BK, b.Disable_BK);
    EXPECT_EQ(a.Language, b.Language);
}

} // namespace

TEST(SetIni, WritesEveryFieldInFileOrder)
{
    const Example e = example();
    EXPECT_EQ(set_ini_bytes(e.data), e.bytes);
}

TEST(SetIni, ReadsEveryFieldBitForBit)
{
    const Example e = example();
    const auto read = read_set_ini(e.bytes, Global_Data{});
    ASSERT_TRUE(read.has_value());
    expect_same_bits(*read, e.data);
}

TEST(SetIni, EmptyListsAreOneZeroByte)
{
    const QByteArray bytes = set_ini_bytes(Global_Data{});
    EXPECT_EQ(bytes.left(5), le32(1) + QByteArray(1, '\0'));
    // Eight empty strings take five bytes each; 51 bytes of numbers and seven colours lie between
    // Lim_Def and the fonts, and 18 bytes follow the fonts.
    EXPECT_EQ(bytes.size(), 8 * 5 + 51 + 18);
    // Reading over the example data shows that every field is taken from the file, not kept.
    const auto read = read_set_ini(bytes, example().data);
    ASSERT_TRUE(read.has_value());
    expect_same_bits(*read, Global_Data{});
}

TEST(SetIni, TwoLineListIsSevenBytes)
{
    Global_Data d;
    d.Test = "A\r\nB\r\n";
    // Two CRLF lines make six bytes, and the length 7 counts the trailing zero.
    EXPECT_EQ(set_ini_bytes(d).left(11), le32(7) + QByteArray("A\r\nB\r\n", 7));
}

TEST(SetIni, LengthZeroReadsAsEmptyText)
{
    Global_Data start;
    start.Test = "kept?";
    QByteArray bytes = example().bytes;
    const QByteArray first = str("HBV\r\nHCV\r\n");
    // A length of 0 with no bytes after it takes the place of Test's whole record, so Operator's
    // record follows directly.
    bytes.replace(0, first.size(), le32(0));
    const auto read = read_set_ini(bytes, start);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Test, "");
    EXPECT_EQ(read->Operator, "Иванов\r\n");
    EXPECT_EQ(read->Language, 2);
}

// A damaged file never reads past its end: every field from the first
// incomplete one keeps its start value.
TEST(SetIni, IncompleteFieldKeepsStartValuesFromThereOn)
{
    const Example e = example();
    Global_Data start;
    start.Lim = "start";
    start.Err_fon = 99;
    start.Language = 1;
    start.Font_Result = "start font";

    // after_strings is the offset of Lim's length field, so a cut at +2 falls inside that length
    // and one at +6 inside the text.
    const qsizetype after_strings = str("HBV\r\nHCV\r\n").size() + str("\xC8\xE2\xE0\xED\xEE\xE2\r\n").size()
                                  + str("C:\\Results\\\r\n").size();
    const struct {
        qsizetype cut;
        bool lim_read;
        bool err_fon_read;
    } cuts[] = {
        {after_strings + 2, false, false},        // inside the length of Lim
        {after_strings + 6, false, false},        // inside the text of Lim
        {e.bytes.size() - 10, true, false},      // Err_fon missing
        {e.bytes.size() - 6, true, true},        // Enable_Multiplex on missing
        {e.bytes.size() - 1, true, true},        // inside Language
    };
    for (const auto& c : cuts) {
        const auto read = read_set_ini(e.bytes.left(c.cut), start);
        ASSERT_TRUE(read.has_value()) << c.cut;
        EXPECT_EQ(read->Test, e.data.Test) << c.cut;
        EXPECT_EQ(read->Lim, c.lim_read ? e.data.Lim : start.Lim) << c.cut;
        // Font_Result comes after Lim in the file, so it is read exactly when Lim is.
        EXPECT_EQ(read->Font_Result, c.lim_read ? e.data.Font_Result : start.Font_Result) << c.cut;
        EXPECT_EQ(read->Err_fon, c.err_fon_read ? e.data.Err_fon : start.Err_fon) << c.cut;
        // Every cut falls at or before Language, so it always keeps its start value.
        EXPECT_EQ(read->Language, start.Language) << c.cut;
    }
}

TEST(SetIni, ImpossibleLengthsStopTheReading)
{
    Global_Data start;
    start.Operator = "start";
    // Each length exceeds the 64 bytes that follow, including lengths that are negative as signed
    // 32-bit values, so reading stops at Operator while Test is still kept.
    for (uint32_t n : {uint32_t(-1), uint32_t(0x7FFFFFFF), uint32_t(0x80000000)}) {
        const QByteArray bytes = str("A\r\n") + le32(n) + QByteArray(64, 'x');
        const auto read = read_set_ini(bytes, start);
        ASSERT_TRUE(read.has_value()) << n;
        EXPECT_EQ(read->Test, "A\r\n") << n;
        EXPECT_EQ(read->Operator, "start") << n;
    }
}

TEST(SetIni, FileTooShortForTheFirstFieldIsNoFile)
{
    // An empty file, a two-byte stub, a length of 10 followed by three bytes, and a length that
    // can never be met all fail on the first field, and with it the whole read.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x05\x00", 2), le32(10) + "abc", le32(uint32_t(-1))})
        EXPECT_FALSE(read_set_ini(bytes, Global_Data{}).has_value()) << bytes.toHex().toStdString();
}
