#pragma once
// The system's decimal separator, and the class library's number conversions
// that write and read in it (edit fields, result grid, limit texts). Files
// never use these: their numbers go through c_scan with '.'.
#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

// The separator the program's numbers take on a desktop whose own is
// `desktop_separator`: "," stays ","; any other is ".". The program's texts
// and files know only these two: an Arabic desktop's U+066B would leave
// every limit unreadable and cannot be stored in the files' code page.
QChar program_decimal_separator(QStringView desktop_separator);

// The program's separator on this desktop (QLocale::system()), unless overridden.
QChar system_decimal_separator();

// Replaces the desktop's separator (for tests); std::nullopt restores it.
void override_decimal_separator(std::optional<QChar> separator);

// A locale that writes numbers as the program does, for Qt's own number
// texts (a chart's axis): the program's separator, no group separators.
QLocale program_number_locale();

// StrToFloat: surrounding blanks, then [+-]digits[SEP digits][(e|E)[+-]digits]
// with SEP the system separator only ("5." and ".5" are numbers). No group
// separators, "inf", "nan" or hexadecimal. std::nullopt when the text is not a
// number or does not fit a double.
std::optional<double> text_to_float(QStringView text);

// FloatToStrF in fixed format: rounded (halves away from zero) to `precision`
// significant digits and to `digits` decimals, written with exactly `digits`
// decimals in the system separator: (12.3456, 4, 3) gives "12.350". A value
// with more than `precision` digits before the point is written as mantissa
// without trailing zeros, "E" and the exponent: (12345.6, 4, 2) gives
// "1.235E4". NaN and infinities give "NAN", "INF", "-INF".
QString FloatToStrF(double value, int precision, int digits);
