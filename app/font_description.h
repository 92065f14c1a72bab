#pragma once
// A font as the settings lists keep it, in four lines: the name, the size in
// points, the colour as a decimal 0x00BBGGRR value, and "fsBold" or
// "fsNormal".
#include "platform/widgets/tcolor.h"

#include <QFont>
#include <QStringList>

struct Font_Description {
    QString name = "Times New Roman";
    int size = 8;
    TColor color = clBlack;
    bool bold = true;
    bool italic = false;  // a choice of the font chooser; the lines keep only bold

    bool operator==(const Font_Description&) const = default;
};

// Lines that are missing give the design font; a size or colour line that is
// not a number keeps the design's value for it.
Font_Description read_font_description(const QStringList& lines);

// The four lines of a chosen font; a style that is not exactly bold (bold
// italic too) is kept as "fsNormal".
QStringList font_description_lines(const Font_Description& font);

QFont to_qfont(const Font_Description& font);

// "name, size", as a font button shows its font.
QString font_caption(const Font_Description& font);
