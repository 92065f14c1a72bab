#pragma once
// A TrueType font made in memory whose blank has no advance at any size,
// while every printable ASCII and Cyrillic character is 0.6 em wide; the
// glyphs have no outlines. Tests that need a blank of 0 pixels get it
// whatever fonts the machine has.
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QtEndian>

#include <initializer_list>
#include <iterator>
#include <map>

namespace zero_blank_font_detail {

inline void put16(QByteArray& out, std::initializer_list<int> values)
{
    for (const int value : values) {
        const quint16 be = qToBigEndian(quint16(value));
        out.append(reinterpret_cast<const char*>(&be), 2);
    }
}

inline void put32(QByteArray& out, quint32 value)
{
    const quint32 be = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&be), 4);
}

constexpr int Advance = 600;  // of 1000 units to the em
// Glyph 0 is the missing glyph, then one glyph per character of the ranges.
struct Range {
    int first, last, first_glyph;
};
constexpr Range Ranges[] = {{0x20, 0x7E, 1}, {0x400, 0x4FF, 96}};
constexpr int Glyphs = 96 + 256;

inline QByteArray font_bytes(const QString& family)
{
    std::map<QByteArray, QByteArray> tables;

    QByteArray& head = tables["head"];
    put32(head, 0x00010000);  // version
    put32(head, 0x00010000);  // font revision
    put32(head, 0);           // checksum adjustment
    put32(head, 0x5F0F3CF5);  // magic
    put16(head, {0x000B, 1000});  // flags (baseline and left side bearing at 0, whole scaling), units per em
    head.append(16, '\0');        // created, modified
    put16(head, {0, -200, Advance, 800});  // bounding box
    put16(head, {0, 8, 2, 0, 0});  // style, smallest size, direction, short loca offsets, glyph format

    QByteArray& hhea = tables["hhea"];
    put32(hhea, 0x00010000);
    put16(hhea, {800, -200, 0, Advance, 0, 0, Advance, 1, 0, 0, 0, 0, 0, 0, 0});
    put16(hhea, {3});  // long metrics: the missing glyph, the blank, then one for every later glyph

    QByteArray& maxp = tables["maxp"];
    put32(maxp, 0x00010000);
    put16(maxp, {Glyphs, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0});

    QByteArray& hmtx = tables["hmtx"];
    put16(hmtx, {Advance, 0, 0, 0, Advance, 0});  // advance and left side bearing
    hmtx.append(2 * (Glyphs - 3), '\0');          // left side bearings of the rest

    tables["loca"] = QByteArray(2 * (Glyphs + 1), '\0');  // every glyph empty
    tables["glyf"] = QByteArray(4, '\0');

    // Format 4: each range maps to consecutive glyphs; 0xFFFF ends the list.
    QByteArray subtable;
    const int segments = int(std::size(Ranges)) + 1;
    // Format, length, language, 2 x segments, then the search values for 3 segments.
    put16(subtable, {4, 16 + 8 * segments, 0, 2 * segments, 4, 1, 2 * segments - 4});
    for (const Range& r : Ranges)
        put16(subtable, {r.last});
    put16(subtable, {0xFFFF, 0});
    for (const Range& r : Ranges)
        put16(subtable, {r.first});
    put16(subtable, {0xFFFF});
    for (const Range& r : Ranges)
        put16(subtable, {r.first_glyph - r.first});
    put16(subtable, {1});
    subtable.append(2 * segments, '\0');  // no range offsets
    QByteArray& cmap = tables["cmap"];
    put16(cmap, {0, 1, 3, 1});  // one subtable: Windows, Unicode BMP
    put32(cmap, 12);
    cmap += subtable;

    // Family, style, full name and PostScript name, in UTF-16BE.
    const QString names[] = {family, "Regular", family, QString(family).remove(' ')};
    const int ids[] = {1, 2, 4, 6};
    QByteArray strings;
    QByteArray& name = tables["name"];
    put16(name, {0, 4, 6 + 4 * 12});
    for (int i = 0; i < 4; ++i) {
        QByteArray text;
        for (const QChar c : names[i])
            put16(text, {c.unicode()});
        put16(name, {3, 1, 0x409, ids[i], int(text.size()), int(strings.size())});
        strings += text;
    }
    name += strings;

    QByteArray& post = tables["post"];
    put32(post, 0x00030000);  // no glyph names
    post.append(28, '\0');

    // The table directory, tables sorted by tag, each at a four-byte boundary.
    QByteArray font;
    put32(font, 0x00010000);
    const int count = int(tables.size());
    put16(font, {count, 128, 3, 16 * count - 128});  // the search values for 8 to 15 tables
    quint32 offset = 12 + 16 * quint32(tables.size());
    QByteArray data;
    for (auto& [tag, table] : tables) {
        quint32 sum = 0;
        QByteArray padded = table;
        padded.append((4 - padded.size() % 4) % 4, '\0');
        for (qsizetype i = 0; i < padded.size(); i += 4)
            sum += qFromBigEndian<quint32>(padded.constData() + i);
        font += tag;
        put32(font, sum);
        put32(font, offset + quint32(data.size()));
        put32(font, quint32(table.size()));
        data += padded;
    }
    return font + data;
}

} // namespace zero_blank_font_detail

// The font at `pixel_size`, added to the application's fonts once.
inline QFont zero_blank_font(int pixel_size)
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFontFromData(zero_blank_font_detail::font_bytes("Zero Blank Test"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    QFont font(family);
    font.setPixelSize(pixel_size);
    return font;
}
