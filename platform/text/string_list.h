#pragma once
// The settings lists are plain string lists; their "text" is every line
// followed by CR LF, as the settings file and the comparisons on close expect.
#include <QString>
#include <QStringList>

QString list_text(const QStringList& lines);

// Splits a text on CR LF, CR or LF; a final line break adds no empty line.
// With `most_lines` not negative, the first `most_lines` lines only: the rest
// of the text is not split.
QStringList list_from_text(QStringView text, qsizetype most_lines = -1);

// Line `index` of a list, or `fallback` when the list is too short (lists that
// should be parallel may not be, after a damaged settings file).
QString line_or(const QStringList& lines, qsizetype index, const QString& fallback);
