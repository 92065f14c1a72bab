/*
 * Checks the catalogue helpers with the decimal separator forced to a comma: reading and printing
 * limits, naming and defaulting a new test, channel words and their role bits, finding tests whose
 * low limit exceeds its high one, padding the lists to the test count and finding a test by name.
 */
#include "app/test_catalogue.h"
#include "platform/text/decimal_separator.h"

#include <gtest/gtest.h>

namespace {

// Every test runs in a system whose decimal separator is the comma.
class TestCatalogue : public ::testing::Test {
protected:
    void SetUp() override { override_decimal_separator(u','); }
    // Clearing the override after each test keeps the comma from reaching other suites.
    void TearDown() override { override_decimal_separator(std::nullopt); }
};

QStringList limits(std::initializer_list<const char*> values)
{
    QStringList lines;
    for (const char* v : values)
        lines << v;
    return lines;
}

} // namespace

TEST_F(TestCatalogue, LimitTextsUseTheSystemSeparatorAndNeverFail)
{
    // Limits print with two decimals, so 0,125 rounds to 0,13; text that does not read as a
    // number, a dot included, gives 0.
    EXPECT_EQ(limit_text(limit_value("2,5")), "2,50");
    EXPECT_EQ(limit_text(limit_value(" 0,125 ")), "0,13");
    for (const char* text : {"", "  ", ",", "2.5", "abc", "-"})
        EXPECT_EQ(limit_value(text), 0.0) << text;

    EXPECT_TRUE(is_limit_character(u'7', "1"));
    EXPECT_TRUE(is_limit_character(u',', "1"));
    EXPECT_FALSE(is_limit_character(u',', "1,5"));
    for (char16_t refused : {u'.', u'-', u'+', u'e', u' ', char16_t(0x0663)})
        EXPECT_FALSE(is_limit_character(refused, "1")) << int(refused);
}

TEST_F(TestCatalogue, NewTestIsNamedWithoutBlanksAndTakesTheDefaults)
{
    EXPECT_EQ(test_name_from_typed("  H B V "), "HBV");
    EXPECT_EQ(test_name_from_typed("a\tb"), "ab");
    const Default_Limits defaults{"0,10", "1,00", "0,20"};
    // The eight limits are four low/high pairs; the second pair starts from the internal-control
    // default with the high default, the others from the low and high defaults.
    EXPECT_EQ(new_test_limits(defaults),
              limits({"0,10", "1,00", "0,20", "1,00", "0,10", "1,00", "0,10", "1,00"}));
}

TEST_F(TestCatalogue, MissingDefaultsReadAsZeroAndOkKeepsThreeLines)
{
    const Default_Limits defaults = default_limits({"0,10"});
    EXPECT_EQ(defaults.low, "0,10");
    EXPECT_EQ(defaults.high, "0,00");
    EXPECT_EQ(defaults.internal_control_low, "0,00");
    // Only the first three lines are replaced by the given defaults; lines beyond them stay.
    EXPECT_EQ(with_default_limits({}, {"1", "2", "3"}), limits({"1", "2", "3"}));
    EXPECT_EQ(with_default_limits(limits({"a", "b", "c", "extra"}), {"1", "2", "3"}), limits({"1", "2", "3", "extra"}));
}

TEST_F(TestCatalogue, ChannelWordsAndRoles)
{
    EXPECT_EQ(read_channel_word("a4"), 0xA4);
    EXPECT_EQ(read_channel_word("A1"), 0xA1);
    EXPECT_EQ(read_channel_word("zz"), 0xA4);
    EXPECT_EQ(read_channel_word(""), 0xA4);
    EXPECT_EQ(channel_word_hex(0xA0), "a0");
    // Each channel owns two bits, channel n at bits 2n and 2n+1, and the role is written there:
    // channel 3 set to role 1 turns 0xA4 into 0x64.
    EXPECT_EQ(with_role(0xA4, 1, 0), 0xA0);
    EXPECT_EQ(with_role(0xA4, 3, 1), 0x64);
    EXPECT_EQ(with_role(0x1A4, 0, 2), 0xA6);  // kept to eight bits

    // A channel whose role has bit 0 set counts as an internal control, and the asked channel
    // itself is not counted.
    EXPECT_TRUE(has_other_internal_control(0xA4, 2));   // Hex is one
    EXPECT_FALSE(has_other_internal_control(0xA4, 1));  // only Hex itself
    EXPECT_TRUE(has_other_internal_control(0xF0, 0));   // role 3 has the bit too
    EXPECT_FALSE(has_other_internal_control(0xA0, 3));
}

TEST_F(TestCatalogue, LimitsOutOfOrderOnSpecificChannelsOnly)
{
    const QStringList names{"T1", "T2", "T3"};
    // Each test takes eight entries, and only the channels with role 0 in its word are compared.
    QStringList lim = limits({"5", "3", "0", "1", "0", "0", "0", "0",     // T1: Fam 5 > 3
                              "3", "3", "5", "3", "9", "1", "9", "1",     // T2: equal; IC and unused out of order
                              "0", "1", "0", "1", "0", "1", "2", "1"});  // T3: Cy5 specific, 2 > 1
    const QStringList words{"a4", "a4", "24"};
    EXPECT_EQ(badly_ordered_tests(names, lim, words), " T1, T3");
    lim[0] = "3";
    EXPECT_EQ(badly_ordered_tests(names, lim, words), " T3");
    EXPECT_EQ(badly_ordered_tests(names, lim, {"a4", "a4", "a4"}), "");
    EXPECT_EQ(badly_ordered_tests({"T1"}, limits({"5", "3"}), {}), " T1");  // short lists read as 0 and "a4"
}

TEST_F(TestCatalogue, ListsAreMadeParallelToTheNames)
{
    QStringList lim = limits({"1", "2", "3"});
    QStringList words;
    make_parallel(2, lim, words);
    EXPECT_EQ(lim.size(), 16);
    EXPECT_EQ(lim[2], "3");
    EXPECT_EQ(lim[15], "0,00");
    EXPECT_EQ(words, QStringList({"A4", "A4"}));

    make_parallel(1, lim, words);
    EXPECT_EQ(lim.size(), 8);
    EXPECT_EQ(words, QStringList({"A4"}));
}

TEST_F(TestCatalogue, TestsAreFoundByWholeNameWithoutRegardToCase)
{
    const QStringList names{"HBV", "HCV-2"};
    EXPECT_EQ(test_index(names, "hcv-2"), 1);
    EXPECT_EQ(test_index(names, "HCV"), -1);
    EXPECT_EQ(test_index(names, ""), -1);
}
