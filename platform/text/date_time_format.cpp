/*
 * Expands a date pattern into text by scanning it in runs of one letter, case ignored, and turning
 * each run into a number or a month text; other characters are copied as they are. Month names
 * come from a locale whose names all fit the files' code page. The last letter specifier is kept
 * so that an m run right after an h run is read as minutes.
 */
#include "platform/text/date_time_format.h"

#include "platform/text/cp1251.h"

#include <algorithm>

namespace {

// Width 1: no leading zero; width 2: at least two digits.
QString number(int value, qsizetype width)
{
    // Width 2 pads but never cuts: 7 gives "07" and 123 stays "123"; width 1 gives "7".
    return width == 1 ? QString::number(value) : QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

QString month_name(int month, QLocale::FormatType format, const QLocale& locale)
{
    QString name = locale.standaloneMonthName(month, format);
    // A dot would end a proposed file name's stem: "13дек.2026" has no ".zun".
    if (format == QLocale::ShortFormat && name.endsWith(u'.'))
        name.chop(1);
    return name;
}

QString month_text(int month, qsizetype run, const QLocale& desktop)
{
    if (run <= 2)
        return number(month, run);
    // A run of 3 gives the short name, and a run of 4 or more gives the long one.
    return month_name(month, run == 3 ? QLocale::ShortFormat : QLocale::LongFormat, month_names_locale(desktop));
}

}  // namespace

QLocale month_names_locale(const QLocale& desktop)
{
    // All 24 names are tried, and the first that cannot be stored switches every month to English,
    // so one locale names them all.
    for (int month = 1; month <= 12; ++month)
        for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat})
            if (!is_storable_text(month_name(month, format, desktop)))
                return QLocale(QLocale::English);
    return desktop;
}

QString format_date_time(QStringView pattern, const QDateTime& when, const QLocale& desktop)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString text;
    char16_t last_specifier = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        // Compares lowercased, so "Dd" is one run of two.
        while (i + run < pattern.size() && pattern[i + run].toLower() == c.toLower())
            ++run;
        char16_t specifier = c.toLower().unicode();
        if (specifier == u'm' && last_specifier == u'h')
            specifier = u'n';
        // Longer runs still mean two digits: "ddd" for day 5 gives "05".
        const qsizetype width = std::min<qsizetype>(run, 2);
        switch (specifier) {
        case u'd': text += number(date.day(), width); break;
        case u'm': text += month_text(date.month(), run, desktop); break;
        case u'y':
            // Year 2026 gives "26" for "yy" and "2026" for "yyyy"; year 5 gives "0005".
            text += run <= 2 ? number(date.year() % 100, 2)
                             : QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
            break;
        case u'h': text += number(time.hour(), width); break;
        case u'n': text += number(time.minute(), width); break;
        case u's': text += number(time.second(), width); break;
        default: text += pattern.mid(i, run); break;
        }
        // Only a letter changes the last specifier, so "h:mm" is still minutes.
        if (c.isLetter())
            last_specifier = specifier;
        i += run;
    }
    return text;
}
