// The service console's reading of replies and its chart's bars.
#include "service/console_replies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ConsoleReplies, EditsReadAsNumbersOrZero)
{
    // Multipliers read a comma or a dot as the decimal mark, and anything unreadable as 0.
    // Positions read a whole number, 0 when unreadable, capped at 12: "20" and "99999999999" both
    // give 12, while "0,006" gives 0.
    const struct {
        const char* text;
        double multiplier;
        int positions;
    } cases[] = {
        {"0,006", 0.006, 0}, {"0.006", 0.006, 0}, {"12", 12, 12}, {"", 0, 0},   {",", 0, 0},
        {"x", 0, 0},         {"5", 5, 5},         {"20", 20, 12}, {"007", 7, 7}, {"99999999999", 99999999999, 12},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(read_multiplier(QString(c.text)), c.multiplier) << c.text;
        EXPECT_EQ(console_positions(QString(c.text)), c.positions) << c.text;
    }
}

TEST(ConsoleReplies, MeasurementIsEachChannelsAmplitudeTimesItsMultiplier)
{
    // Each channel takes a pair of numbers, and its amplitude is the pair's hypotenuse: 3 and 4
    // give 5, 6 and 8 give 10, 12 and 5 give 13. The amplitude is then multiplied by the channel's
    // multiplier, so 100 × 0.006 = 0.6.
    const std::array<double, 4> ones{1, 1, 1, 1};
    const struct {
        const char* reply;
        std::array<double, 4> multipliers;
        std::array<double, 4> values;
    } cases[] = {
        {"M 100 0 0 0 0 0 0 0", {0.006, 0.006, 0.006, 0.006}, {0.6, 0, 0, 0}},
        {"M 100 0 0 0 0 0 0 0", ones, {100, 0, 0, 0}},
        {"3 4 6 8 0 5 12 5", ones, {5, 10, 5, 13}},
        {"3 4 6 8", {2, 0.5, 1, 1}, {10, 5, 0, 0}},  // a two-channel reply: Rox and Cy5 read 0
        {"M1.5 2 x", ones, {2.5, 0, 0, 0}},
        {"", ones, {0, 0, 0, 0}},
        {"\n\r", ones, {0, 0, 0, 0}},  // a timed-out reply
        {"M 9000000000000 0 0 0 0 0 0 0", ones, {9e12, 0, 0, 0}},
    };
    // An "M" joined to its number is skipped, so in "M1.5 2 x" the pair 1.5 and 2 gives 2.5. Empty
    // and timed-out replies read all zeros, and 9e12 survives unclipped.
    for (const auto& c : cases) {
        const std::array<double, 4> values = console_channel_values(QString(c.reply), c.multipliers);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(values[k], c.values[k], 1e-9) << c.reply << " channel " << k;
    }
}

TEST(ConsoleReplies, FirstMeasurementOfACycleFillsEachChannelsOwnPosition)
{
    // A Fam index equal to the pass length marks a cycle's start: the old bars are cleared and
    // each channel restarts at its own position. With two channels, Hex sits half a pass ahead (7
    // of 12, 4 of 6), and the unused channels go to position 1. Values are truncated, giving 10,
    // 20, 30 and 40.
    const struct {
        bool four_channels;
        int positions;
        std::array<int32_t, 4> filled;  // the bar each channel fills
    } cases[] = {
        {true, 12, {1, 4, 7, 10}},
        {false, 12, {1, 7, 1, 1}},
        {false, 6, {1, 4, 1, 1}},
    };
    for (const auto& c : cases) {
        std::array<int32_t, 4> index{5, 5, 5, 5};
        index[0] = c.positions;  // a cycle's start
        Bar_Table bars{};
        bars[0][9] = 123;  // the last pass's bars are cleared
        place_measurement(index, bars, {10, 20, 30, 40}, c.positions, c.four_channels);
        Bar_Table expected{};
        for (size_t k = 0; k < 4; ++k)
            expected[k][size_t(c.filled[k])] = std::trunc(10.0 * double(k + 1));
        EXPECT_EQ(bars, expected) << c.four_channels << " " << c.positions;
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(index[k], c.filled[k]);
    }
}

TEST(ConsoleReplies, APassOfTwelveFillsEveryPositionOfEveryChannel)
{
    // Fam's index at 12 starts the pass at position 1. Hex's slot wraps past 12: its tenth
    // measurement lands at (10 + 2) % 12 + 1 = 1.
    std::array<int32_t, 4> index{12, 0, 0, 0};
    Bar_Table bars{};
    for (int step = 1; step <= 12; ++step)
        place_measurement(index, bars, {double(step), 100.0 + step, 200.0 + step, 300.7 + step}, 12, true);
    for (int step = 1; step <= 12; ++step) {
        EXPECT_EQ(bars[0][size_t(step)], step);
        // Hex, Rox and Cy5 look three, six and nine positions ahead of Fam.
        EXPECT_EQ(bars[1][size_t((step + 2) % 12 + 1)], 100 + step);
        EXPECT_EQ(bars[2][size_t((step + 5) % 12 + 1)], 200 + step);
        EXPECT_EQ(bars[3][size_t((step + 8) % 12 + 1)], 300 + step) << "truncated toward zero";
    }
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(bars[k][0], 0) << "bar 0 is never written";
    // The thirteenth measurement starts a fresh pass, so earlier bars are cleared.
    place_measurement(index, bars, {7, 7, 7, 7}, 12, true);
    EXPECT_EQ(bars[0][1], 7) << "the thirteenth measurement starts a new pass";
    EXPECT_EQ(bars[0][2], 0);
}

TEST(ConsoleReplies, IndexesBeyondAShortPassStartOverInsteadOfLeavingTheChart)
{
    // Continuous measurement sets Fam's index to 12; a pass of five positions
    // then starts over at once, and no index ever passes the chart.
    for (const bool four : {true, false}) {
        // Forty measurements of a five-position pass, in both channel modes; every bar left holds
        // 0 or its channel's value, 1 to 4.
        std::array<int32_t, 4> index{12, 3, 6, 9};
        Bar_Table bars{};
        for (int step = 0; step < 40; ++step) {
            place_measurement(index, bars, {1, 2, 3, 4}, 5, four);
            for (int32_t i : index)
                EXPECT_LE(i, Chart_Positions);
        }
        for (size_t k = 0; k < 4; ++k)
            for (size_t p = 0; p <= Chart_Positions; ++p)
                EXPECT_TRUE(bars[k][p] == 0 || bars[k][p] == double(k + 1));
    }
}

TEST(ConsoleReplies, IdentityAppliesEveryWordItHolds)
{
    // Recognised versions set mode 1, V3.0 sets mode 0 and keeps the version, and unknown versions
    // or timed-out replies change nothing. Versions are checked in the console's fixed order, so
    // which word wins does not follow their order in the reply.
    const struct {
        const char* reply;
        int mode_before;
        const char* version_before;
        int mode;
        const char* version;
    } cases[] = {
        {"V ZUNA V4.4 SN00001 1", 0, "", 1, "4.4"},
        {"ZUNA V3.3 SN_5 7", 0, "4.4", 1, "3.3"},
        {"ZUNA V3.0 SN1 1", 1, "3.5", 0, "3.5"},  // names no version
        {"ZUNA V3.1", 0, "", 1, ""},
        {"ZUNA V5.0", 0, "3.2", 0, "3.2"},          // unknown: nothing changes
        {"\n\r", 1, "4.4", 1, "4.4"},
        {"ZUNA V4.4 ZUNA V3.4", 0, "", 1, "3.4"},   // the console's order: V3.4 last
        {"ZUNA V3.0 ZUNA V4.0", 1, "", 0, ""},      // V3.0 after V4.0
    };
    for (const auto& c : cases) {
        int mode = c.mode_before;
        QString version = c.version_before;
        apply_identity(QString(c.reply), mode, version);
        EXPECT_EQ(mode, c.mode) << c.reply;
        EXPECT_EQ(version, c.version) << c.reply;
    }
}

TEST(ConsoleReplies, ParametersByVersion)
{
    using Params = std::array<int64_t, 6>;
    using Dark = std::array<int64_t, 4>;
    // Versions 3.3 and 3.5 take two parameters and two dark values after the serial, falling back
    // to 3000 and 0 when the reply gives too few. Version 3.4 takes three parameters, and 4.4
    // takes six and four after the echoed "v". Values wider than 32 bits and negatives are kept.
    const Params before{1, 2, 3, 4, 5, 6};
    const Dark dark_before{7, 8, 9, 10};
    const struct {
        const char* version;
        const char* reply;
        Params parameters;
        Dark dark;
    } cases[] = {
        {"3.3", "SN1 2900 2800 11 12", {2900, 2800, 3, 4, 5, 6}, {11, 12, 9, 10}},
        {"3.5", "SN1 2900", {2900, 3000, 3, 4, 5, 6}, {0, 0, 9, 10}},
        {"3.3", "v SN1 2900 2800 11 12", {3000, 3000, 3, 4, 5, 6}, {0, 0, 9, 10}},  // the echo is the word
        {"4.4", "v SN1 11 12 13 14 15 16 21 22 23 24", {11, 12, 13, 14, 15, 16}, {21, 22, 23, 24}},
        {"3.4", "vSN1 11 12 13", {11, 12, 13, 4, 5, 6}, dark_before},
        {"4.4", "v SN1 5000000000 -2", {5000000000, -2, 3, 4, 5, 6}, dark_before},
        {"3.2", "SN1 2900 2800 11 12", before, dark_before},
        {"", "v SN1 11 12 13 14 15 16 21 22 23 24", before, dark_before},
        {"4.4", "\n\r", before, dark_before},
    };
    for (const auto& c : cases) {
        Params parameters = before;
        Dark dark = dark_before;
        apply_parameters(QString(c.reply), c.version, parameters, dark);
        EXPECT_EQ(parameters, c.parameters) << c.version << " " << c.reply;
        EXPECT_EQ(dark, c.dark) << c.version << " " << c.reply;
    }
}

TEST(ConsoleReplies, ShownCommandEndsBeforeItsCr)
{
    // The shown text is everything before the first CR; with no CR at all it is empty.
    EXPECT_EQ(shown_command("T 1 12\r"), "T 1 12");
    EXPECT_EQ(shown_command("G1\rX\r"), "G1");
    EXPECT_EQ(shown_command("V"), "");
}

TEST(ConsoleReplies, MoveReplyStepsAreItsSecondWord)
{
    // Words are split on spaces or tabs; a reply with fewer than two words yields an empty text.
    EXPECT_EQ(steps_in_move_reply("S 10 1"), "10");
    EXPECT_EQ(steps_in_move_reply("  S\t133"), "133");
    EXPECT_EQ(steps_in_move_reply("1"), "");
    EXPECT_EQ(steps_in_move_reply(""), "");
}
