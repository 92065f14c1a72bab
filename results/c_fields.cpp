/*
 * Each conversion first moves pos_ past blanks with next and measures the longest prefix its kind
 * accepts. On success it converts that prefix with c_scan's readers and moves pos_ past it.
 * failed_ is shared by all three: once one conversion finds no prefix, every later one measures
 * nothing, fails and leaves its target alone. word fails only when nothing but blanks remains.
 */
#include "results/c_fields.h"

#include "platform/c_scan.h"

#include <charconv>
#include <string>

namespace {

bool is_c_blank(QChar c)
{
    // These are C blanks as isspace sees them: space, plus tab through CR (codes 9 to 13).
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

QStringView skip_blanks(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && is_c_blank(text[i]))
        ++i;
    return text.sliced(i);
}

qsizetype sign_length(QStringView text)
{
    return !text.isEmpty() && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
}

// How many characters strtod would take from the start of the text; the
// reader of c_scan gives the value but not this length.
qsizetype real_length(QStringView text)
{
    const qsizetype sign = sign_length(text);
    std::string ascii;
    for (qsizetype i = sign; i < text.size() && text[i].unicode() < 0x80 && !is_c_blank(text[i]); ++i)
        ascii += char(text[i].unicode());
    // The text is empty here when only a sign or a non-ASCII character follows. from_chars takes a
    // '-' but refuses a '+', so once one sign is skipped, a second '-' has to be refused here.
    if (ascii.empty() || ascii[0] == '-')  // one sign only
        return 0;
    double ignored = 0;
    const auto parsed = std::from_chars(ascii.data(), ascii.data() + ascii.size(), ignored);
    if (parsed.ec == std::errc::invalid_argument)
        return 0;
    // For "-1.5e3x", sign is 1 and from_chars stops at 'x' after 5 characters, giving 6.
    return sign + (parsed.ptr - ascii.data());
}

qsizetype integer_length(QStringView text)
{
    const qsizetype sign = sign_length(text);
    qsizetype end = sign;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    // A sign with no digit after it is not an integer.
    return end > sign ? end : 0;
}

qsizetype word_length(QStringView text)
{
    qsizetype length = 0;
    while (length < text.size() && !is_c_blank(text[length]))
        ++length;
    return length;
}

} // namespace

QStringView C_Fields::next()
{
    const QStringView rest = QStringView(line_).sliced(pos_);
    const QStringView after_blanks = skip_blanks(rest);
    pos_ += rest.size() - after_blanks.size();
    return after_blanks;
}

bool C_Fields::word(QString& value)
{
    const QStringView rest = next();
    const qsizetype length = failed_ ? 0 : word_length(rest);
    failed_ = length == 0;
    if (failed_)
        return false;
    value = rest.first(length).toString();
    take(length);
    return true;
}

bool C_Fields::integer(int32_t& value)
{
    const QStringView rest = next();
    const qsizetype length = failed_ ? 0 : integer_length(rest);
    failed_ = length == 0;
    if (failed_)
        return false;
    scan_int(rest.first(length), value);
    take(length);
    return true;
}

bool C_Fields::real(float& value)
{
    const QStringView rest = next();
    const qsizetype length = failed_ ? 0 : real_length(rest);
    failed_ = length == 0;
    if (failed_)
        return false;
    double read = 0;
    scan_double(rest.first(length), read);
    value = float(read);
    take(length);
    return true;
}
