/*
 * Tests the program's decimal separator and the number conversions that follow it.
 * program_decimal_separator maps a desktop's separator to ',' or '.', and anything else (empty
 * text, two characters, the Arabic separator, a space) becomes '.'. override_decimal_separator
 * replaces what system_decimal_separator returns until it is given std::nullopt. text_to_float and
 * FloatToStrF both read system_decimal_separator, so their tests run every case once under each
 * override. The fixture clears the override after each test, so no test leaves its separator to
 * the next.
 */
#include "platform/text/decimal_separator.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class DecimalSeparator : public ::testing::Test {
protected:
    // TearDown runs even after a failed assertion, so a test that stops early still restores the
    // desktop's separator.
    void TearDown() override { override_decimal_separator(std::nullopt); }
};

}  // namespace

TEST_F(DecimalSeparator, OverrideReplacesTheDesktopsSeparatorUntilCleared)
{
    // The expected value is derived through the same mapping from the machine's locale, so the
    // test holds on any desktop.
    const QChar system = program_decimal_separator(QLocale::system().decimalPoint());
    EXPECT_EQ(system_decimal_separator(), system);
    override_decimal_separator(QChar(u','));
    EXPECT_EQ(system_decimal_separator(), QChar(u','));
    override_decimal_separator(QChar(u'.'));
    EXPECT_EQ(system_decimal_separator(), QChar(u'.'));
    // An override that is neither ',' nor '.' is mapped like a desktop's separator and gives '.'.
    override_decimal_separator(QChar(0x066B));  // the Arabic decimal separator
    EXPECT_EQ(system_decimal_separator(), QChar(u'.'));
    override_decimal_separator(std::nullopt);
    EXPECT_EQ(system_decimal_separator(), system);
}

// Only "," and "." are the program's: every other desktop's numbers are
// read and written with ".", as on a C desktop.
TEST_F(DecimalSeparator, DesktopsWithAnotherSeparatorGetThePoint)
{
    const struct {
        const char* desktop;
        char16_t separator;
    } cases[] = {
        {"C", u'.'},     {"en_US", u'.'}, {"ru_RU", u','}, {"de_DE", u','}, {"fr_FR", u','},
        {"ar_SA", u'.'}, {"fa_IR", u'.'}, {"ar_EG", u'.'}, {"he_IL", u'.'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(program_decimal_separator(QLocale(c.desktop).decimalPoint()), QChar(c.separator)) << c.desktop;
    // If fa_IR reported '.' itself, its row would pass without exercising the mapping; this check
    // keeps that row meaningful.
    EXPECT_NE(QLocale("fa_IR").decimalPoint(), u".");  // the rows above test what they mean to
    for (const QStringView odd : {u"", u",,", u"\u066b", u" "})
        EXPECT_EQ(program_decimal_separator(odd), QChar(u'.')) << odd.toString().toStdString();
}

TEST_F(DecimalSeparator, TextToFloatAcceptsOnlyTheSystemSeparator)
{
    const std::optional<double> none;
    const struct {
        QStringView text;
        std::optional<double> under_point;
        std::optional<double> under_comma;
    } cases[] = {
        {u" 2.5 ", 2.5, none},
        {u"2,5", none, 2.5},
        {u"\t-12.75E-2\r\n", -0.1275, none},
        {u"+3,5e+1", none, 35.0},
        {u"1e3", 1000.0, 1000.0},
        {u"-7", -7.0, -7.0},
        {u"-.5", -0.5, none},
        {u"-,5", none, -0.5},
        {u"5.", 5.0, none},
        {u"5,", none, 5.0},
        {u"", none, none},
        {u"  ", none, none},
        {u"abc", none, none},
        {u"1.2.3", none, none},
        {u"1,2,3", none, none},
        {u"1,000.5", none, none},
        {u"1 000", none, none},
        {u"inf", none, none},
        {u"nan", none, none},
        {u"0x10", none, none},
        {u"1e", none, none},
        {u"e3", none, none},
        {u".", none, none},
        {u",", none, none},
        {u"-", none, none},
        {u"12abc", none, none},
        {u"1e999", none, none},
    };
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        override_decimal_separator(separator);
        for (const auto& c : cases) {
            // A text with a separator parses under only one choice: "2,5" gives 2.5 only with ','.
            // Texts without one, such as "1e3" or "-7", give the same value under both.
            const auto expected = separator == u'.' ? c.under_point : c.under_comma;
            EXPECT_EQ(text_to_float(c.text), expected)
                << c.text.toString().toStdString() << " with '" << char(separator.unicode()) << "'";
        }
    }
}

// precision is the number of significant digits for a single rounding, and digits is the count
// written after the separator. For example, 12.3456 at 4 significant digits becomes 12.35 and is
// written with 3 decimals as 12.350. When rounding leaves more integer digits than precision
// allows (9999.6 becomes 10000), the exponent form without decimals, 1E4, is expected.
TEST_F(DecimalSeparator, FloatToStrFRoundsOnceThenWritesFixedDecimals)
{
    // Written with '.'; under ',' the same text with ',' is expected.
    const struct {
        double value;
        int precision;
        int digits;
        const char* text;
    } cases[] = {
        {1.23456, 4, 3, "1.235"},
        {12.3456, 4, 3, "12.350"},
        {0, 4, 3, "0.000"},
        {123.456, 4, 2, "123.50"},
        {7.1, 4, 2, "7.10"},
        {0.85, 3, 2, "0.85"},
        {0.853, 3, 2, "0.85"},
        {12.345, 3, 2, "12.30"},
        {0.1, 3, 2, "0.10"},
        {1, 5, 3, "1.000"},
        {1.23456, 4, 2, "1.23"},  // one rounding: not 1.235 and then 1.24
        {0.125, 2, 2, "0.13"},    // halves go away from zero
        {-1.5, 4, 2, "-1.50"},
        {-0.0004, 4, 3, "0.000"},
        {-0.0, 4, 3, "0.000"},
        {0.0006, 4, 3, "0.001"},
        {9.9996, 4, 2, "10.00"},
        {1234.5, 4, 0, "1235"},
        {1234, 4, 2, "1234.00"},
        {9999.6, 4, 2, "1E4"},
        {12345.6, 4, 2, "1.235E4"},
        {-12345.6, 4, 2, "-1.235E4"},
        {100000, 4, 2, "1E5"},
        {1e20, 5, 3, "1E20"},
    };
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        override_decimal_separator(separator);
        for (const auto& c : cases) {
            // Replacing '.' also changes the point in the exponent forms such as "1.235E4", so
            // they must follow the separator too.
            const QString expected = QString::fromLatin1(c.text).replace(u'.', separator);
            EXPECT_EQ(FloatToStrF(c.value, c.precision, c.digits), expected)
                << c.value << ", " << c.precision << ", " << c.digits;
        }
    }
}

TEST_F(DecimalSeparator, FloatToStrFNamesNanAndInfinities)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // These names contain no separator, so the test runs without an override.
    EXPECT_EQ(FloatToStrF(std::nan(""), 4, 2), QStringLiteral("NAN"));
    EXPECT_EQ(FloatToStrF(inf, 4, 2), QStringLiteral("INF"));
    EXPECT_EQ(FloatToStrF(-inf, 4, 2), QStringLiteral("-INF"));
}
