#include "platform/text/decimal_separator.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// 0 when not overridden; read by any thread that formats numbers.
std::atomic<char16_t> overridden_separator{0};

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// Appends a run of ASCII digits from text[i...] to `out`; returns how many.
qsizetype take_digits(QStringView text, qsizetype& i, std::string& out)
{
    const qsizetype first = i;
    for (; i < text.size() && is_digit(text[i]); ++i)
        out += char(text[i].unicode());
    return i - first;
}

// A positive finite value as significant decimal digits d0 d1 d2 ... with
// value = d0.d1d2... x 10^exponent. Digits past the end count as zeros; no
// digits at all is zero.
struct Decimal_Digits {
    std::string digits;
    int exponent = 0;
};

Decimal_Digits decimal_digits(double magnitude)
{
    // 17 significant digits identify every double exactly.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::scientific, 16);
    const std::string_view text(buffer, written.ptr - buffer);
    const std::size_t e = text.find('e');
    Decimal_Digits result;
    result.digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    const char* exponent = text.data() + e + 1;
    if (*exponent == '+')
        ++exponent;
    std::from_chars(exponent, text.data() + text.size(), result.exponent);
    return result;
}

// Keeps `count` significant digits, rounding half away from zero on the
// decimal digits as the class library does; count <= 0 may leave zero.
void round_to(Decimal_Digits& number, int count)
{
    if (count < 0) {
        number.digits.clear();
        return;
    }
    if (std::size_t(count) >= number.digits.size())
        return;
    const bool up = number.digits[std::size_t(count)] >= '5';
    number.digits.resize(std::size_t(count));
    if (!up)
        return;
    for (auto digit = number.digits.rbegin(); digit != number.digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    number.digits = "1";  // all nines carried over, or count 0 rounded up
    ++number.exponent;
}

QChar digit_at(const Decimal_Digits& number, int index)
{
    return index >= 0 && std::size_t(index) < number.digits.size()
        ? QChar(number.digits[std::size_t(index)]) : QChar(u'0');
}

QString exponent_form(const Decimal_Digits& number, QChar separator)
{
    const std::size_t last = number.digits.find_last_not_of('0');
    QString text(QChar(number.digits[0]));
    if (last > 0)
        text += separator + QString::fromLatin1(number.digits.substr(1, last));
    return text + u'E' + QString::number(number.exponent);
}

QString fixed_form(const Decimal_Digits& number, int decimals, QChar separator)
{
    QString text;
    // Place p holds the digit worth 10^p; it is digit number exponent - p.
    for (int place = std::max(number.exponent, 0); place >= 0; --place)
        text += digit_at(number, number.exponent - place);
    if (decimals > 0)
        text += separator;
    for (int place = -1; place >= -decimals; --place)
        text += digit_at(number, number.exponent - place);
    return text;
}

}  // namespace

QChar program_decimal_separator(QStringView desktop_separator)
{
    return desktop_separator == u"," ? QChar(u',') : QChar(u'.');
}

QChar system_decimal_separator()
{
    if (const char16_t separator = overridden_separator.load())
        return program_decimal_separator(QStringView(&separator, 1));
    return program_decimal_separator(QLocale::system().decimalPoint());
}

void override_decimal_separator(std::optional<QChar> separator)
{
    overridden_separator.store(separator ? separator->unicode() : char16_t(0));
}

QLocale program_number_locale()
{
    // Both write ASCII digits and a hyphen-minus; they differ in the separator.
    QLocale locale = system_decimal_separator() == u',' ? QLocale(QLocale::German) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

std::optional<double> text_to_float(QStringView text)
{
    const QStringView number = text.trimmed();
    const QChar separator = system_decimal_separator();
    std::string ascii;  // the same number with '.' for std::from_chars
    qsizetype i = 0;
    if (i < number.size() && (number[i] == u'+' || number[i] == u'-')) {
        if (number[i] == u'-')
            ascii += '-';
        ++i;
    }
    qsizetype mantissa_digits = take_digits(number, i, ascii);
    if (i < number.size() && number[i] == separator) {
        ascii += '.';
        ++i;
        mantissa_digits += take_digits(number, i, ascii);
    }
    if (mantissa_digits == 0)
        return std::nullopt;
    if (i < number.size() && (number[i] == u'e' || number[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < number.size() && (number[i] == u'+' || number[i] == u'-'))
            ascii += char(number[i++].unicode());
        if (take_digits(number, i, ascii) == 0)
            return std::nullopt;
    }
    if (i != number.size())
        return std::nullopt;
    double value = 0;
    const auto parsed = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (parsed.ec != std::errc())
        return std::nullopt;
    return value;
}

QString FloatToStrF(double value, int precision, int digits)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    precision = std::clamp(precision, 1, 17);  // a double has 17 significant digits
    digits = std::clamp(digits, 0, 18);  // the class library's limits
    const QChar separator = system_decimal_separator();

    Decimal_Digits number;
    if (value != 0) {
        number = decimal_digits(std::fabs(value));
        // One rounding to whichever limit keeps fewer digits, never two in a row.
        round_to(number, std::min(precision, number.exponent + 1 + digits));
    }
    // A value that rounds to zero is written without its sign.
    const QString sign = value < 0 && !number.digits.empty() ? QStringLiteral("-") : QString();
    if (number.exponent + 1 > precision)
        return sign + exponent_form(number, separator);
    return sign + fixed_form(number, digits, separator);
}
