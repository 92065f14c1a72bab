/*
 * Checks the functions that turn raw channel readings into per-test results.
 * corrected_for_cross_talk subtracts a share of one channel from another, depending on the version
 * string, and rounds the result. judge_tests splits the tube list by each test's Test_Amount,
 * averages the background tubes, divides every tube by those means and compares the normalised
 * values with Test_Lim to choose a result word. table_value reads a number back from a grid cell.
 * The decimal separator is forced to '.' for formatted texts and released at the end of each such
 * test.
 */
#include "run/result_handover.h"
#include "platform/text/decimal_separator.h"
#include "platform/text/string_list.h"

#include <gtest/gtest.h>

namespace {

// Passed as judge_tests' last argument. It returns the text unchanged and ignores the number, so
// the expected words are the ones judge_tests itself chooses.
QString plain(const QString& text, int)
{
    return text;
}

// One test with the given tubes; the last `background` of them are background tubes.
Protocol one_test(int code, int tubes, int background)
{
    // The limits are {1.5, 3, 1.2, 3}, and the judging cases below show which channel is compared
    // with which.
    Protocol p;
    p.Test_Code[0] = code;
    p.Test_Amount[0] = tubes;
    p.Test_Background[0] = background;
    p.Test_Lim[0] = {1.5f, 3.0f, 1.2f, 3.0f, 0, 0, 0, 0};
    return p;
}

} // namespace

TEST(ResultHandover, CrossTalkCorrectionByVersion)
{
    const Cross_Talk_Divisors all_3000{3000, 3000, 3000, 3000, 3000, 3000};
    // Worked example for version 3.3: Hex is 600 - 3000 / 3000 = 599, and Fam is 3000 - 600 / 3000
    // = 2999.8, rounded to 3000. For 4.4, Fam is 1000 - 3000 / 3000 = 999. A zero divisor is taken
    // as 3000.
    const struct {
        const char* version;
        Channel_Values raw;
        Cross_Talk_Divisors divisors;
        Channel_Values corrected;
    } cases[] = {
        {"3.3", {3000, 600, 7, 9}, all_3000, {3000, 599, 7, 9}},
        {"3.5", {3000, 600, 0, 0}, {0, 0, 1, 1, 1, 1}, {3000, 599, 0, 0}},  // a zero divisor counts as 3000
        {"4.4", {1000, 3000, 0, 0}, all_3000, {999, 3000, 0, 0}},
        {"3.4", {1000, 3000, 0, 0}, {0, 0, 0, 0, 0, 0}, {999, 3000, 0, 0}},
        {"4.4", {2.5, 0, 0, 0}, all_3000, {2, 0, 0, 0}},  // halves to the even neighbour
        {"4.4", {3.5, 0, 0, 0}, all_3000, {4, 0, 0, 0}},
        {"3.3", {0, 900, 0, 0}, all_3000, {0, 900, 0, 0}},  // -0.3 is no "-0"
        {"3.2", {12.7, 5, 1, 1}, all_3000, {12.7, 5, 1, 1}},  // other versions unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(corrected_for_cross_talk(c.raw, c.version, c.divisors), c.corrected) << c.version;
    EXPECT_EQ(corrected_value_text(-0.3), "0");
    EXPECT_EQ(corrected_value_text(599), "599");
    // Only the first two divisors fall back to 3000 when zero; the other four are kept as given.
    EXPECT_EQ(divisors_in_use({0, 0, 0, 5, 0, 0}, "3.3"), (Cross_Talk_Divisors{3000, 3000, 0, 5, 0, 0}));
}

TEST(ResultHandover, TubesAreJudgedAgainstTheTestsLimits)
{
    // Forcing '.' makes texts like "0.500" compare equal whatever the locale's separator is.
    override_decimal_separator(u'.');
    // Background tubes give means 1 and 1, so the values are their own normalised values.
    const struct {
        int code;
        Channel_Values tube;
        const char* result;
    } cases[] = {
        {0xA4, {3.5, 0.1, 0, 0}, "+"},  // a positive tube ignores its control
        {0xA4, {2.0, 2.0, 0, 0}, "?"},
        {0xA4, {3.0, 2.0, 0, 0}, "?"},
        {0xA4, {1.0, 2.0, 0, 0}, "-"},
        {0xA4, {1.0, 1.0, 0, 0}, "нд"},
        {0xA4, {1.5, 2.0, 0, 0}, "-"},
        {0xA4, {1.0, 1.2, 0, 0}, "-"},
        {0xA1, {2.0, 3.5, 0, 0}, "+"},  // Hex specific against limits 2 and 3, Fam the control against 0
        {0xA1, {2.0, 2.5, 0, 0}, "?"},
        {0xA1, {2.0, 1.0, 0, 0}, "-"},
        {0xA1, {1.0, 1.0, 0, 0}, "нд"},
        {0x00, {1.0, 1.0, 0, 0}, " "},
    };
    // The cases bracket each limit. Fam 3.0 is still "?" while 3.5 is "+", Fam 1.5 is already "-",
    // and a control of exactly 1.2 passes while 1.0 gives "нд".
    for (const auto& c : cases) {
        // Three tubes, the last two background, so only the first tube is judged.
        Protocol p = one_test(c.code, 3, 2);
        // For this code the limits change so that Hex is compared with 2 and 3.
        if (c.code == 0xA1)
            p.Test_Lim[0] = {1.5f, 3.0f, 2.0f, 3.0f, 0, 0, 0, 0};
        const std::vector<Channel_Values> tubes{c.tube, {1, 1, 1, 1}, {1, 1, 1, 1}};
        const auto results = judge_tests(p, 1, tubes, "4.4", 0, plain);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(list_from_text(results[0].Col_Result), QStringList({c.result, "фон", "фон"}))
            << c.code << " " << c.tube[0] << " " << c.tube[1];
    }
    override_decimal_separator(std::nullopt);
}

TEST(ResultHandover, MeansNormalisedValuesAndMaxima)
{
    override_decimal_separator(u'.');
    // Test 0 has ten tubes with the last two as background, and test 1 has two tubes with one
    // background. Tubes are taken in order, so test 1 uses tubes 10 and 11.
    Protocol p = one_test(0xA4, 10, 2);
    p.Test_Code[1] = 0xA4;
    p.Test_Amount[1] = 2;
    p.Test_Background[1] = 1;
    std::vector<Channel_Values> tubes(12, {100, 200, 0, 0});
    tubes[0] = {1000, 50, 0, 0};
    tubes[8] = {100, 100, 0, 0};
    tubes[9] = {300, 300, 0, 0};
    tubes[11] = {50, 10, 0, 0};

    // Language 1 makes the background word the English "background".
    const auto results = judge_tests(p, 2, tubes, "4.4", 1, plain);
    ASSERT_EQ(results.size(), 2u);
    // Background tubes 8 and 9 give Fam (100 + 300) / 2 = 200, and Hex the same. Tube 0's Fam 1000
    // / 200 = 5 is the maximum and prints as "5.000"; tube 1's 100 / 200 prints as "0.500".
    EXPECT_FLOAT_EQ(results[0].Norm_Fam, 200);
    EXPECT_FLOAT_EQ(results[0].Norm_Hex, 200);
    EXPECT_FLOAT_EQ(results[0].Norm_Rox, 0);
    EXPECT_FLOAT_EQ(results[0].Max_Fam, 5);
    const QStringList fam = list_from_text(results[0].Col_Fam);
    ASSERT_EQ(fam.size(), 10);
    EXPECT_EQ(fam[0], "5.000");
    EXPECT_EQ(fam[1], "0.500");
    // A channel whose background mean is zero prints "0.000" for every tube.
    EXPECT_EQ(list_from_text(results[0].Col_Rox), QStringList(10, "0.000"));
    const QStringList words = list_from_text(results[0].Col_Result);
    EXPECT_EQ(words[0], "+");
    EXPECT_EQ(words[8], "background");
    EXPECT_EQ(words[9], "background");
    EXPECT_FLOAT_EQ(results[1].Norm_Fam, 50);  // the second test starts after the first's ten tubes
    // Tube 10's Fam of 100 divided by test 1's background of 50 gives 2.
    EXPECT_EQ(list_from_text(results[1].Col_Fam)[0], "2.000");
    override_decimal_separator(std::nullopt);
}

TEST(ResultHandover, TwoChannelInstrumentLeavesRoxAndCy5Empty)
{
    // With version 3.3 the Rox and Cy5 columns stay empty, even though those readings are
    // non-zero.
    const auto results = judge_tests(one_test(0xA4, 2, 1), 1, {{10, 10, 5, 5}, {5, 5, 5, 5}}, "3.3", 0, plain);
    EXPECT_TRUE(results[0].Col_Rox.isEmpty());
    EXPECT_TRUE(results[0].Col_Cy5.isEmpty());
    EXPECT_FALSE(results[0].Col_Fam.isEmpty());
}

TEST(ResultHandover, BackgroundCountsOutsideTheirRangeNeverReadOtherTests)
{
    override_decimal_separator(u'.');
    Protocol none = one_test(0xA4, 2, 0);
    // With no background tubes the mean is zero, and every normalised value becomes 0 instead of a
    // division by zero.
    const auto without = judge_tests(none, 1, {{10, 10, 0, 0}, {20, 20, 0, 0}}, "4.4", 0, plain);
    EXPECT_FLOAT_EQ(without[0].Norm_Fam, 0);
    EXPECT_EQ(list_from_text(without[0].Col_Fam), QStringList({"0.000", "0.000"}));

    // All twelve tubes are background, but only the last ten are averaged. The 1000s in tubes 0
    // and 1 are left out, giving a mean of 1.
    Protocol many = one_test(0xA4, 12, 12);
    std::vector<Channel_Values> tubes(12, {1, 1, 0, 0});
    tubes[0] = tubes[1] = {1000, 1000, 0, 0};  // outside the last ten
    const auto capped = judge_tests(many, 1, tubes, "4.4", 0, plain);
    EXPECT_FLOAT_EQ(capped[0].Norm_Fam, 1);
    override_decimal_separator(std::nullopt);
}

TEST(ResultHandover, CellWithoutANumberCountsZero)
{
    // Surrounding blanks are ignored, and empty or non-numeric text reads as 0.
    EXPECT_EQ(table_value(" 123 "), 123);
    EXPECT_EQ(table_value(""), 0);
    EXPECT_EQ(table_value("abc"), 0);
}
