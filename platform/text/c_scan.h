#pragma once
// The C library's "%d", "%ld", "%lf", "%x", "%s" readers and "%g" writer, as
// they behave in the "C" locale whatever the process locale is: "." is the
// only decimal point. Each reader skips leading C blanks (isspace), takes the
// longest valid prefix and returns how many targets it filled; a target that
// nothing was read for keeps its value.
#include <QString>
#include <QStringView>

#include <cstdint>

// "%d": [+-]digits; a value out of range clamps to INT32_MIN / INT32_MAX.
int scan_int(QStringView text, int32_t& value);

// "%ld": as scan_int, 64-bit.
int scan_long(QStringView text, int64_t& value);

// "%lf": as strtod: [+-], digits with one '.', an optional exponent, or
// "inf", "infinity", "nan", "nan(...)" in any case. Overflow gives +-HUGE_VAL
// and underflow 0. Hexadecimal floats are not read ("0x1p3" reads 0).
int scan_double(QStringView text, double& value);

// "%x": [+-][0x|0X]hexdigits; clamps at 0xFFFFFFFF, and a minus sign negates
// modulo 2^32 as C does ("-1" gives 0xFFFFFFFF).
int scan_hex(QStringView text, uint32_t& value);

// "%s": the first run of non-blank characters.
int scan_word(QStringView text, QString& word);

// "%s %d": returns 0, 1 (only the word) or 2.
int scan_word_int(QStringView text, QString& word, int32_t& number);

// "%g": six significant digits, trailing zeros dropped, exponent form
// ("1e+06", "1.5e-07") below 1e-4 and from 1e6 on; "inf", "-inf", "nan", "-0".
QString format_g(double value);

// One sscanf call with a format of "%s", "%d", "%ld", "%f" and "%lf"
// conversions, read conversion by conversion: each skips the blanks before
// it and takes the longest prefix that fits; the first that fails ends the
// reading, and neither it nor any later one changes its target.
class C_Scanner {
public:
    explicit C_Scanner(QString text);

    bool word(QString& value);        // "%s"
    bool integer(int32_t& value);     // "%d"
    bool integer(int64_t& value);     // "%ld"
    bool real(float& value);          // "%f"
    bool real(double& value);         // "%lf"

    // The targets filled so far, as sscanf counts them.
    int count() const { return count_; }

private:
    QStringView next();
    bool took(qsizetype length);

    QString text_;
    qsizetype pos_ = 0;
    int count_ = 0;
    bool failed_ = false;
};
