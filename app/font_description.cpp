/*
 * Converts between a font's four settings lines and Font_Description, and from a description to a
 * QFont and a button caption. Reading falls back to the struct's defaults field by field; writing
 * produces the four lines in the order reading expects.
 */
#include "app/font_description.h"

#include <cstdint>
#include <limits>

Font_Description read_font_description(const QStringList& lines)
{
    Font_Description font;
    if (lines.size() < 4)
        return font;
    if (!lines[0].trimmed().isEmpty())
        font.name = lines[0];
    bool is_number = false;
    const int size = lines[1].trimmed().toInt(&is_number);
    if (is_number && size > 0)
        font.size = size;
    const qint64 color = lines[2].trimmed().toLongLong(&is_number);
    // Accepts the whole signed and unsigned 32-bit range, so -1 and 4294967295 both give the same
    // colour bits 0xFFFFFFFF.
    if (is_number && color >= std::numeric_limits<int32_t>::min() && color <= std::numeric_limits<uint32_t>::max())
        font.color = TColor(uint32_t(color));
    // Only exactly "fsBold" counts as bold; italic is never read and stays false.
    font.bold = lines[3] == "fsBold";
    return font;
}

QStringList font_description_lines(const Font_Description& font)
{
    // Colours are written as the signed numbers the settings have always held.
    return {font.name, QString::number(font.size), QString::number(int32_t(font.color)),
            font.bold && !font.italic ? "fsBold" : "fsNormal"};
}

QFont to_qfont(const Font_Description& font)
{
    QFont qfont(font.name);
    qfont.setPointSize(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

QString font_caption(const Font_Description& font)
{
    return font.name + ", " + QString::number(font.size);
}
