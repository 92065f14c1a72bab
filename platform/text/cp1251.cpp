/*
 * Converts between UTF-16 text and single-byte Windows-1251. Decoding looks each byte up directly,
 * so it cannot fail and always gives one character per byte. Encoding searches the same mapping
 * backwards and writes '?' for any character it lacks. is_storable_text relies on that '?' to tell
 * which text survives a round trip.
 */
#include "platform/text/cp1251.h"

#include <array>

namespace {

// Bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

constexpr char16_t kCyrillicA = 0x0410;  // byte 0xC0
constexpr char16_t kCyrillicYa = 0x044F;  // byte 0xFF

char16_t char_of(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    // For example, byte 0x85 reads kHighHalf[5].
    if (byte < 0xC0)
        return kHighHalf[byte - 0x80];
    // For example, byte 0xC5 gives 0x0410 + 5 = 0x0415.
    return char16_t(kCyrillicA + (byte - 0xC0));
}

char byte_of(char16_t c)
{
    if (c < 0x80)
        return char(c);
    if (c >= kCyrillicA && c <= kCyrillicYa)
        return char(0xC0 + (c - kCyrillicA));
    // A linear search of 64 entries, reached only after the ASCII and contiguous ranges fail.
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == c)
            return char(0x80 + i);
    // Characters with no byte become '?'.
    return '?';
}

}  // namespace

QByteArray to_cp1251(QStringView text)
{
    // One byte per UTF-16 unit is an upper bound, since a surrogate pair gives a single byte; the
    // unused tail is cut off.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(to_cp1251_prefix(text, bytes.data(), bytes.size()));
    return bytes;
}

qsizetype to_cp1251_prefix(QStringView text, char* out, qsizetype limit)
{
    qsizetype written = 0;
    // Stops at limit and returns how many bytes were written, so a caller can fill a fixed buffer.
    for (qsizetype i = 0; i < text.size() && written < limit; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;  // the pair is one character: one '?'
        // A lone surrogate also gives '?'.
        out[written++] = c.isSurrogate() ? '?' : byte_of(c.unicode());
    }
    return written;
}

QString from_cp1251(QByteArrayView bytes)
{
    QString text;
    from_cp1251(bytes, text);
    return text;
}

void from_cp1251(QByteArrayView bytes, QString& text)
{
    // Sized to the byte count, since each byte becomes exactly one QChar.
    text.resize(bytes.size());
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = QChar(char_of(static_cast<unsigned char>(b)));
}

bool is_storable_text(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // '?' itself is storable, but any other character that encodes to '?' is not; CR, LF, NUL
        // and surrogates are rejected too.
        if (u == u'\r' || u == u'\n' || u == 0 || c.isSurrogate() || (u != u'?' && byte_of(u) == '?'))
            return false;
    }
    return true;
}
