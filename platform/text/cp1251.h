#pragma once
// Windows-1251 at the file boundary: texts live in memory as QString and are
// read from and written to files as 8-bit Cyrillic bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Every character the code page cannot hold becomes one '?' (a character
// outside the BMP too, though it takes two UTF-16 units).
QByteArray to_cp1251(QStringView text);

// The first bytes of the text's encoding, at most `limit`, written to `out`
// without a buffer of its own; the number written.
qsizetype to_cp1251_prefix(QStringView text, char* out, qsizetype limit);

// Every byte maps to one character; 0x98, undefined in the code page, maps to
// U+0098 so that any byte sequence survives a round trip.
QString from_cp1251(QByteArrayView bytes);
// The same into `text`, whose buffer is reused when it has room.
void from_cp1251(QByteArrayView bytes, QString& text);

// True when the text can be kept as one line of a Windows-1251 file: no CR,
// LF or NUL, and only characters the code page holds.
bool is_storable_text(QStringView text);
