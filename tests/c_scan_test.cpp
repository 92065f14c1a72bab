/*
 * Tests c_scan's C-style readers, format_g and C_Scanner. Each table case starts its output at a
 * preset, so a failed read is seen to leave it untouched. The count is the number of fields
 * filled, as with sscanf. Reading takes the longest valid prefix, clamps on overflow and ignores a
 * comma-decimal process locale.
 */
#include "platform/text/c_scan.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(CScan, IntReadsTheLongestDecimalPrefix)
{
    // 777 is a value that no successful case produces.
    constexpr int32_t preset = 777;
    const struct {
        QStringView text;
        int count;
        int32_t value;
    } cases[] = {
        {u"12abc", 1, 12},
        {u"  -7", 1, -7},
        {u"\t\r\n+5", 1, 5},
        {u"007", 1, 7},
        {u"0x1A", 1, 0},
        {u"abc", 0, preset},
        {u"+", 0, preset},
        {u"- 5", 0, preset},
        {u"", 0, preset},
        {u"   ", 0, preset},
        {u"2147483647", 1, INT32_MAX},
        {u"2147483648", 1, INT32_MAX},
        {u"-2147483648", 1, INT32_MIN},
        {u"-99999999999999999999999", 1, INT32_MIN},
    };
    for (const auto& c : cases) {
        int32_t value = preset;
        EXPECT_EQ(scan_int(c.text, value), c.count) << c.text.toString().toStdString();
        EXPECT_EQ(value, c.value) << c.text.toString().toStdString();
    }
}

TEST(CScan, LongReadsSixtyFourBits)
{
    constexpr int64_t preset = 777;
    const struct {
        QStringView text;
        int count;
        int64_t value;
    } cases[] = {
        {u"4294967296", 1, 4294967296LL},
        {u" -1e5", 1, -1},
        {u"9223372036854775807", 1, INT64_MAX},
        {u"9223372036854775808", 1, INT64_MAX},
        {u"-9223372036854775808", 1, INT64_MIN},
        {u"-99999999999999999999999", 1, INT64_MIN},
        {u"x1", 0, preset},
    };
    for (const auto& c : cases) {
        int64_t value = preset;
        EXPECT_EQ(scan_long(c.text, value), c.count) << c.text.toString().toStdString();
        EXPECT_EQ(value, c.value) << c.text.toString().toStdString();
    }
}

TEST(CScan, DoubleReadsAsStrtodInTheCLocale)
{
    constexpr double preset = 777;
    const struct {
        QStringView text;
        int count;
        double value;
    } cases[] = {
        {u"1.5e", 1, 1.5},
        {u"1.5e+", 1, 1.5},
        {u"1,5", 1, 1},
        {u" -2.5E3x", 1, -2500},
        {u"\t1e-2\r\n", 1, 0.01},
        {u".5", 1, 0.5},
        {u"5.", 1, 5},
        {u"+0.125", 1, 0.125},
        {u"0x1p3", 1, 0},
        {u"inf", 1, kInf},
        {u"-Infinity", 1, -kInf},
        {u"INFINIT", 1, kInf},
        {u"1e400", 1, HUGE_VAL},
        {u"-123.4e307", 1, -HUGE_VAL},
        {u"1e99999999999999999999", 1, HUGE_VAL},
        {u"1e-400", 1, 0},
        {u"0.00001e-320", 1, 0},
        {u"1e-99999999999999999999", 1, 0},
        {u"1e-310", 1, 1e-310},
        {u".", 0, preset},
        {u"e5", 0, preset},
        {u"+-1", 0, preset},
        {u"--1", 0, preset},
        {u",5", 0, preset},
        {u"", 0, preset},
    };
    for (const auto& c : cases) {
        double value = preset;
        EXPECT_EQ(scan_double(c.text, value), c.count) << c.text.toString().toStdString();
        EXPECT_EQ(value, c.value) << c.text.toString().toStdString();
    }
}

TEST(CScan, DoubleReadsNan)
{
    // The bracketed "NaN(123)" and the trailing x in "nanx" are both accepted.
    for (const char16_t* text : {u"nan", u"NaN(123)", u"-nan", u"nanx"}) {
        double value = 0;
        EXPECT_EQ(scan_double(text, value), 1) << QStringView(text).toString().toStdString();
        EXPECT_TRUE(std::isnan(value)) << QStringView(text).toString().toStdString();
    }
}

TEST(CScan, HexReadsAsC)
{
    constexpr uint32_t preset = 777;
    const struct {
        QStringView text;
        int count;
        uint32_t value;
    } cases[] = {
        {u"a4\r\n", 1, 0xA4},
        {u"  A4", 1, 0xA4},
        {u"0x1f", 1, 0x1F},
        {u"0X1Fg", 1, 0x1F},
        {u"0x", 1, 0},
        {u"0xg", 1, 0},
        {u"-1", 1, 0xFFFFFFFF},
        {u"-2", 1, 0xFFFFFFFE},
        {u"+ff", 1, 0xFF},
        {u"FFFFFFFF", 1, 0xFFFFFFFF},
        {u"100000000", 1, 0xFFFFFFFF},
        {u"-100000000", 1, 0xFFFFFFFF},
        {u"g", 0, preset},
        {u"-", 0, preset},
        {u"", 0, preset},
    };
    for (const auto& c : cases) {
        uint32_t value = preset;
        EXPECT_EQ(scan_hex(c.text, value), c.count) << c.text.toString().toStdString();
        EXPECT_EQ(value, c.value) << c.text.toString().toStdString();
    }
}

TEST(CScan, WordIsTheFirstRunOfNonBlanks)
{
    const struct {
        QStringView text;
        int count;
        QStringView word;
    } cases[] = {
        {u"  Ivanov 42", 1, u"Ivanov"},
        {u"Петров\r\n", 1, u"Петров"},
        {u"a,b;c\td", 1, u"a,b;c"},
        {u"", 0, u"preset"},
        {u" \t\r\n", 0, u"preset"},
    };
    for (const auto& c : cases) {
        QString word = QStringLiteral("preset");
        EXPECT_EQ(scan_word(c.text, word), c.count) << c.text.toString().toStdString();
        EXPECT_EQ(word, c.word.toString());
    }
}

TEST(CScan, WordAndIntFillWhatTheyCan)
{
    const struct {
        QStringView text;
        int count;
        QStringView word;
        int32_t number;
    } cases[] = {
        {u"Ivanov 42", 2, u"Ivanov", 42},
        {u"Ivanov    -3\r\n", 2, u"Ivanov", -3},
        {u"Ivanov\t7x", 2, u"Ivanov", 7},
        {u"Ivanov x", 1, u"Ivanov", 777},
        {u"Ivanov", 1, u"Ivanov", 777},
        {u"Ivanov42", 1, u"Ivanov42", 777},
        {u"", 0, u"preset", 777},
    };
    for (const auto& c : cases) {
        QString word = QStringLiteral("preset");
        int32_t number = 777;
        EXPECT_EQ(scan_word_int(c.text, word, number), c.count) << c.text.toString().toStdString();
        EXPECT_EQ(word, c.word.toString());
        EXPECT_EQ(number, c.number) << c.text.toString().toStdString();
    }
}

TEST(CScan, FormatGWritesAsPrintf)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {100000, "100000"},
        {1e6, "1e+06"},
        {999999.5, "1e+06"},
        {1234567, "1.23457e+06"},
        {0.0001, "0.0001"},
        {1e-5, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {1e100, "1e+100"},
        {0.0, "0"},
        {-0.0, "-0"},
        {3000, "3000"},
        {0.85, "0.85"},
        {-2.5, "-2.5"},
        {1.23456789, "1.23457"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_g(c.value), QString::fromLatin1(c.text)) << c.text;
}

// The process locale may have a decimal comma; none of these may follow it.
TEST(CScan, CommaDecimalLocaleDoesNotMatter)
{
    // Copied, because setlocale's returned text may be overwritten by the next call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* comma_locale = nullptr;
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "de_DE.utf8", "ru_RU.utf8"}) {
        if (std::setlocale(LC_ALL, name)) {
            comma_locale = name;
            break;
        }
    }
    if (!comma_locale)
        GTEST_SKIP() << "no comma-decimal locale installed";

    char printed[32];
    std::snprintf(printed, sizeof printed, "%g", 1.5);
    const std::string seen_by_printf = printed;

    double value = 0;
    const int read_comma = scan_double(u"1,5", value);
    const double comma_value = value;
    const int read_point = scan_double(u"2.5", value);
    const QString formatted = format_g(1.5);
    // Restored right after the calls under test, so the checks and later tests run in the saved
    // locale.
    std::setlocale(LC_ALL, saved.c_str());

    // Shows that the chosen locale really prints a comma, so the checks below test something.
    EXPECT_EQ(seen_by_printf, "1,5") << comma_locale;
    EXPECT_EQ(read_comma, 1);
    EXPECT_EQ(comma_value, 1.0);
    EXPECT_EQ(read_point, 1);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(formatted, QStringLiteral("1.5"));
}

TEST(CScan, ScannerStopsAtTheFirstConversionThatFailsAsSscanfDoes)
{
    float v[4] = {-9, -9, -9, -9};
    C_Scanner a("Lim: 1.5x 2");
    QString word;
    EXPECT_TRUE(a.word(word));
    EXPECT_TRUE(a.real(v[0]));
    // "x" stops the scanner, which then fails every later read, even for the 2 that follows.
    EXPECT_FALSE(a.real(v[1]));
    EXPECT_FALSE(a.real(v[2]));  // stays stopped
    EXPECT_EQ(v[0], 1.5f);
    EXPECT_EQ(v[1], -9);

    C_Scanner b("1.5-2\t+.5e1 5. --1");
    for (float& x : v)
        b.real(x);
    EXPECT_EQ(v[0], 1.5f);
    EXPECT_EQ(v[1], -2);
    EXPECT_EQ(v[2], 5);
    EXPECT_EQ(v[3], 5);

    int32_t number = -9;
    C_Scanner c("Test: X 12abc");
    // The two words are "Test:" and "X"; the integer takes 12 from "12abc".
    EXPECT_TRUE(c.word(word) && c.word(word) && c.integer(number));
    EXPECT_EQ(word, "X");
    EXPECT_EQ(number, 12);
}
