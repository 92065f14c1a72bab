/*
 * Joins and splits the settings lists as CR LF texts, and reads one line of a list with a
 * fallback.
 */
#include "platform/text/string_list.h"

QString list_text(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QStringList list_from_text(QStringView text, qsizetype most_lines)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // Checked at each break before appending, so the limit stops the splitting there; with
            // -1 it never matches.
            if (lines.size() == most_lines)
                return lines;
            lines.append(text.mid(start, i - start).toString());
            // CR LF is one break: "a\r\nb" gives two lines, with no empty line between them.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size() && lines.size() != most_lines)
        lines.append(text.mid(start).toString());
    return lines;
}

QString line_or(const QStringList& lines, qsizetype index, const QString& fallback)
{
    if (index < 0 || index >= lines.size())
        return fallback;
    return lines[index];
}
