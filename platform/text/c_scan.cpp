#include "platform/text/c_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool is_c_blank(QChar c)
{
    switch (c.unicode()) {
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
        return true;
    default:
        return false;
    }
}

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

int hex_value(QChar c)
{
    if (is_digit(c))
        return c.unicode() - '0';
    const char16_t lower = c.unicode() | 0x20;
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

QStringView skip_blanks(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && is_c_blank(text[i]))
        ++i;
    return text.mid(i);
}

qsizetype word_length(QStringView text)
{
    qsizetype length = 0;
    while (length < text.size() && !is_c_blank(text[length]))
        ++length;
    return length;
}

// Reads [+-]digits in `base` from the start of `text` (blanks already
// skipped); `magnitude` saturates at `limit`.
struct Scanned_Integer {
    bool has_digits = false;
    bool negative = false;
    uint64_t magnitude = 0;
    qsizetype length = 0;
};

Scanned_Integer scan_digits(QStringView text, int base, uint64_t limit)
{
    Scanned_Integer result;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        result.negative = text[i] == u'-';
        ++i;
    }
    // "0x" counts as a prefix only when a hex digit follows; else "0" is read.
    if (base == 16 && i + 2 < text.size() && text[i] == u'0'
        && (text[i + 1] == u'x' || text[i + 1] == u'X') && hex_value(text[i + 2]) >= 0)
        i += 2;
    const qsizetype first_digit = i;
    for (; i < text.size(); ++i) {
        const int digit = hex_value(text[i]);
        if (digit < 0 || digit >= base)
            break;
        if (result.magnitude > (limit - uint64_t(digit)) / uint64_t(base))
            result.magnitude = limit;
        else
            result.magnitude = result.magnitude * uint64_t(base) + uint64_t(digit);
    }
    result.has_digits = i > first_digit;
    result.length = i;
    return result;
}

// Reads a decimal integer at the start of `text` (blanks already skipped);
// returns how many characters it took, 0 when there is none.
template <typename Int>
qsizetype read_signed(QStringView text, Int& value)
{
    // One past the maximum so that the minimum is reachable from the magnitude.
    constexpr uint64_t limit = uint64_t(std::numeric_limits<Int>::max()) + 1;
    const Scanned_Integer scanned = scan_digits(text, 10, limit);
    if (!scanned.has_digits)
        return 0;
    if (scanned.negative)
        value = scanned.magnitude == limit ? std::numeric_limits<Int>::min() : -Int(scanned.magnitude);
    else
        value = scanned.magnitude == limit ? std::numeric_limits<Int>::max() : Int(scanned.magnitude);
    return scanned.length;
}

// The longest prefix strtod would read after the sign, as ASCII, and how many
// characters of the text it covers; empty when there is none.
std::string numeric_prefix(QStringView text, qsizetype& length)
{
    if (text.startsWith(QLatin1StringView("infinity"), Qt::CaseInsensitive)) {
        length = 8;
        return "inf";
    }
    if (text.startsWith(QLatin1StringView("inf"), Qt::CaseInsensitive)) {
        length = 3;
        return "inf";
    }
    if (text.startsWith(QLatin1StringView("nan"), Qt::CaseInsensitive)) {
        const qsizetype close = text.indexOf(u')');
        length = text.size() > 3 && text[3] == u'(' && close > 3 ? close + 1 : 3;
        return "nan";
    }
    qsizetype i = 0;
    qsizetype digits = 0;
    for (; i < text.size() && is_digit(text[i]); ++i, ++digits) {}
    if (i < text.size() && text[i] == u'.')
        for (++i; i < text.size() && is_digit(text[i]); ++i, ++digits) {}
    if (digits == 0)
        return {};
    qsizetype end = i;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < text.size() && is_digit(text[j])) {
            while (j < text.size() && is_digit(text[j]))
                ++j;
            end = j;
        }
    }
    length = end;
    return text.first(end).toLatin1().toStdString();
}

// Whether a decimal number that does not fit a double is too large rather
// than too small: where its first non-zero digit falls once the exponent is
// applied.
bool overflows(const std::string& number)
{
    constexpr long long far = 1'000'000'000;  // beyond any double's exponent
    const std::size_t e = number.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string::npos) {
        const char* first = number.c_str() + e + 1;
        if (*first == '+')
            ++first;
        const auto parsed = std::from_chars(first, number.c_str() + number.size(), exponent);
        if (parsed.ec == std::errc::result_out_of_range)
            exponent = *first == '-' ? -far : far;
        exponent = std::clamp(exponent, -far, far);
    }
    const std::string mantissa = number.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t lead = mantissa.find_first_not_of("0.");
    // The first non-zero digit is worth 10^(position - 1).
    const long long position = lead < point ? (long long)(point - lead) : -(long long)(lead - point - 1);
    return position + exponent > 0;
}

// Reads a real number at the start of `text` (blanks already skipped);
// returns how many characters it took, 0 when there is none.
qsizetype read_double(QStringView text, double& value)
{
    const bool signed_number = !text.isEmpty() && (text[0] == u'+' || text[0] == u'-');
    const bool negative = signed_number && text[0] == u'-';
    qsizetype length = 0;
    const std::string number = numeric_prefix(text.mid(signed_number ? 1 : 0), length);
    if (number.empty())
        return 0;
    double magnitude = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), magnitude);
    if (parsed.ec == std::errc::result_out_of_range)
        magnitude = overflows(number) ? HUGE_VAL : 0.0;
    value = negative ? -magnitude : magnitude;
    return length + (signed_number ? 1 : 0);
}

}  // namespace

int scan_int(QStringView text, int32_t& value) { return read_signed(skip_blanks(text), value) > 0; }

int scan_long(QStringView text, int64_t& value) { return read_signed(skip_blanks(text), value) > 0; }

int scan_double(QStringView text, double& value) { return read_double(skip_blanks(text), value) > 0; }

int scan_hex(QStringView text, uint32_t& value)
{
    // One past the maximum marks a value out of range.
    constexpr uint64_t limit = uint64_t(std::numeric_limits<uint32_t>::max()) + 1;
    const Scanned_Integer scanned = scan_digits(skip_blanks(text), 16, limit);
    if (!scanned.has_digits)
        return 0;
    if (scanned.magnitude == limit)
        value = std::numeric_limits<uint32_t>::max();
    else
        value = scanned.negative ? 0u - uint32_t(scanned.magnitude) : uint32_t(scanned.magnitude);
    return 1;
}

int scan_word(QStringView text, QString& word)
{
    const QStringView rest = skip_blanks(text);
    const qsizetype length = word_length(rest);
    if (length == 0)
        return 0;
    word = rest.first(length).toString();
    return 1;
}

int scan_word_int(QStringView text, QString& word, int32_t& number)
{
    const QStringView rest = skip_blanks(text);
    if (scan_word(rest, word) == 0)
        return 0;
    return 1 + scan_int(rest.mid(word_length(rest)), number);
}

QString format_g(double value)
{
    char buffer[64];  // "%.6g" of any double needs at most 13 characters
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

C_Scanner::C_Scanner(QString text) : text_(std::move(text)) {}

QStringView C_Scanner::next()
{
    const QStringView rest = skip_blanks(QStringView(text_).mid(pos_));
    pos_ = text_.size() - rest.size();
    return rest;
}

bool C_Scanner::took(qsizetype length)
{
    failed_ = failed_ || length == 0;
    if (failed_)
        return false;
    pos_ += length;
    ++count_;
    return true;
}

bool C_Scanner::word(QString& value)
{
    const QStringView rest = failed_ ? QStringView() : next();
    const qsizetype length = word_length(rest);
    if (length > 0 && !failed_)
        value = rest.first(length).toString();
    return took(length);
}

bool C_Scanner::integer(int32_t& value)
{
    return took(failed_ ? 0 : read_signed(next(), value));
}

bool C_Scanner::integer(int64_t& value)
{
    return took(failed_ ? 0 : read_signed(next(), value));
}

bool C_Scanner::real(double& value)
{
    return took(failed_ ? 0 : read_double(next(), value));
}

bool C_Scanner::real(float& value)
{
    double read = 0;
    if (!real(read))
        return false;
    value = float(read);
    return true;
}
