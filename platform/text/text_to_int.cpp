/*
 * Parses a trimmed, optionally signed decimal into 32 bits, summing in 64 bits and checking a
 * bound after each digit.
 */
#include "platform/text/text_to_int.h"

#include <limits>

std::optional<int32_t> text_to_int(QStringView text)
{
    const QStringView number = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < number.size() && number[i] == u'-';
    if (i < number.size() && (number[i] == u'-' || number[i] == u'+'))
        ++i;
    if (i == number.size())
        return std::nullopt;
    int64_t magnitude = 0;
    // 2^31 passes only for "-2147483648"; the check after each digit keeps the 64-bit sum from
    // overflowing on long texts.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < number.size(); ++i) {
        const char16_t c = number[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    if (!negative && magnitude == limit)
        return std::nullopt;
    return int32_t(negative ? -magnitude : magnitude);
}
