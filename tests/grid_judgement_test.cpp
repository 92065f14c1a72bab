/*
 * Checks how a grid cell of one channel is judged and shown. The value is compared with the test's
 * limits, and the background tube and the internal control's result lead to special words. The
 * same judgement comes out as a word in either language or as a number, with the same colour. The
 * decimal separator is fixed for most cases so the expected numbers do not depend on the system
 * setting.
 */
#include "app/grid_judgement.h"
#include "platform/text/decimal_separator.h"

#include <gtest/gtest.h>

namespace {

// One test of six tubes, the last a background tube; Fam limits 1.5..3.0, Hex
// (internal control for 0xA4) low limit 1.25.
Protocol protocol(int code)
{
    Protocol p;
    p.Test_Code[0] = code;
    p.Test_Amount[0] = 6;
    p.Test_Background[0] = 1;
    // Index 0 and 1 are the Fam low and high limits and index 2 the Hex low limit, as the tests
    // that change them show.
    p.Test_Lim[0] = {1.5f, 3.0f, 1.25f, 3.0f, 1.5f, 3.0f, 1.25f, 3.0f};
    return p;
}

struct Case {
    int code;
    // Row counts from 1 within the test: row 6 is the sixth tube, the background one.
    int row;
    int channel;
    std::array<QString, 4> texts;
    const char* word;    // Russian, as shown with words
    const char* number;  // as shown with numbers
};

} // namespace

TEST(GridJudgement, ChannelCellsAreJudgedFromValueLimitsAndRoles)
{
    // Fam above its high limit is +, at either limit ?, and below its low limit -, or нд when the
    // control is below its low limit too. Numbers keep four significant digits, so 123.456 shows
    // as 123.50 and 12345.6 as 1.235E4.
    const Case cases[] = {
        {0xA4, 1, 0, {"3.5", "2.0", "", ""}, "+", "3.50"},
        {0xA4, 2, 0, {"3.000", "2.0", "", ""}, "?", "3.00"},     // at the high limit
        {0xA4, 3, 0, {"1.0", "2.0", "", ""}, "-", "1.00"},
        {0xA4, 4, 0, {"1.0", "1.0", "", ""}, "нд", "1.00"},      // control failed too
        {0xA4, 5, 0, {"1.500", "2.0", "", ""}, "?", "1.50"},     // at the low limit
        {0xA4, 6, 0, {"0.1", "0.1", "", ""}, "фон", "0.10"},     // background tube, whatever the value
        {0xA4, 4, 1, {"1.0", "1.0", "", ""}, "-", "1.00"},       // the control itself
        {0xA4, 1, 1, {"3.5", "1.25", "", ""}, "+", "1.25"},      // control at its low limit
        {0xA4, 1, 1, {"3.5", "9", "", ""}, "+", "9.00"},         // a control has no high limit
        {0xA1, 1, 1, {"2.0", "3.5", "", ""}, "+", "3.50"},       // roles swapped
        {0xA1, 4, 1, {"1.0", "1.0", "", ""}, "нд", "1.00"},
        {0xA1, 4, 0, {"1.0", "1.0", "", ""}, "-", "1.00"},
        {0xA8, 4, 0, {"1.0", "", "", ""}, "-", "1.00"},          // no internal control: no failure
        {0x90, 4, 0, {"1.0", "2.0", "0.5", ""}, "-", "1.00"},    // multiplex: Hex specific above its low
        {0x90, 4, 0, {"1.0", "1.0", "0.5", ""}, "нд", "1.00"},
        {0x90, 4, 0, {"1.0", "1.0", "2.0", ""}, "-", "1.00"},
        {0xA4, 4, 0, {"1.0", "", "", ""}, "нд", "1.00"},         // other texts count as -1
        {0xA4, 4, 0, {"1.0", "abc", "", ""}, "нд", "1.00"},
        {0xA4, 4, 0, {"1.0", "-", "", ""}, "нд", "1.00"},
        {0xA4, 1, 0, {"123.456", "2", "", ""}, "+", "123.50"},
        {0xA4, 1, 0, {"12345.6", "2", "", ""}, "+", "1.235E4"},
    };
    override_decimal_separator(u'.');
    for (const Case& c : cases) {
        const Protocol p = protocol(c.code);
        // The sixth argument picks words or numbers and the last the language: 0 gives the Russian
        // words above and 1 the English ones.
        const auto words = shown_channel_cell(p, 0, c.row, c.channel, c.texts, true, 0);
        const auto numbers = shown_channel_cell(p, 0, c.row, c.channel, c.texts, false, 0);
        const QString label = QString("code %1 row %2 channel %3").arg(c.code, 0, 16).arg(c.row).arg(c.channel);
        EXPECT_EQ(words.text, QString(c.word)) << label.toStdString();
        EXPECT_EQ(numbers.text, QString(c.number)) << label.toStdString();
        EXPECT_EQ(words.color, numbers.color) << label.toStdString();
    }
    override_decimal_separator(std::nullopt);
}

TEST(GridJudgement, WordsAndColoursFollowTheLanguage)
{
    const Protocol p = protocol(0xA4);
    const std::array<QString, 4> failed{"1.0", "1.0", "", ""};
    override_decimal_separator(u'.');
    EXPECT_EQ(shown_channel_cell(p, 0, 4, 0, failed, true, 1).text, "failure");
    EXPECT_EQ(shown_channel_cell(p, 0, 6, 0, failed, true, 1).text, "background");
    EXPECT_EQ(shown_channel_cell(p, 0, 4, 0, failed, true, 1).color, 3);
    EXPECT_EQ(shown_channel_cell(p, 0, 6, 0, failed, true, 1).color, 4);
    // In these cases the colour index is 3 for a failure, 4 for a background tube and 0 for a
    // positive.
    EXPECT_EQ(shown_channel_cell(p, 0, 1, 0, {"3.5", "2", "", ""}, true, 0).color, 0);
    override_decimal_separator(std::nullopt);
}

TEST(GridJudgement, TextThatIsNoNumberIsShownAsItStands)
{
    const Protocol p = protocol(0xA4);
    const auto shown = shown_channel_cell(p, 0, 1, 0, {" n/a ", "2", "", ""}, true, 0);
    EXPECT_EQ(shown.text, "n/a");
    EXPECT_FALSE(shown.color.has_value());
    // An empty value gives no judgement, and so does a test index outside the protocol, -1 or 30.
    EXPECT_FALSE(judge_channel_cell(p, 0, 1, 0, {"", "2", "", ""}).has_value());
    EXPECT_FALSE(judge_channel_cell(p, -1, 1, 0, {"1", "2", "", ""}).has_value());
    EXPECT_FALSE(judge_channel_cell(p, 30, 1, 0, {"1", "2", "", ""}).has_value());
}

TEST(GridJudgement, OtherChannelsAreReadInTheSystemSeparator)
{
    const Protocol p = protocol(0xA4);
    override_decimal_separator(u',');
    // The control's 1,500 is read with the comma and lies above 1.25, so the tube is negative; 1,0
    // lies below it, so the tube fails.
    EXPECT_EQ(judge_channel_cell(p, 0, 4, 0, {"1,0", "1,500", "", ""}), Grid_Word::Negative);
    EXPECT_EQ(judge_channel_cell(p, 0, 4, 0, {"1,0", "1,0", "", ""}), Grid_Word::Failure);
    override_decimal_separator(std::nullopt);
}

TEST(GridJudgement, ValueEqualToASinglePrecisionLimitDoesNotExceedIt)
{
    Protocol p = protocol(0xA4);
    p.Test_Lim[0][2] = 1.2f;
    override_decimal_separator(u'.');
    // As a double, 1.2 lies just below the float 1.2f, yet the value counts as equal to the limit:
    // positive for the control, and questionable for Fam at its high limit.
    EXPECT_EQ(judge_channel_cell(p, 0, 1, 1, {"3", "1.200", "", ""}), Grid_Word::Positive);
    p.Test_Lim[0][0] = 1.0f;
    p.Test_Lim[0][1] = 1.2f;
    EXPECT_EQ(judge_channel_cell(p, 0, 1, 0, {"1.2", "2", "", ""}), Grid_Word::Questionable);
    override_decimal_separator(std::nullopt);
}

TEST(GridJudgement, StoredResultWordsTranslate)
{
    EXPECT_EQ(result_in_language("failure", 0), "нд");
    EXPECT_EQ(result_in_language("background", 0), "фон");
    EXPECT_EQ(result_in_language("нд", 1), "failure");
    EXPECT_EQ(result_in_language("фон", 1), "background");
    EXPECT_EQ(result_in_language("+", 1), "+");
    // result_word gives the judgement for a stored word and nothing for an unknown one.
    EXPECT_EQ(result_word("нд", 0), Grid_Word::Failure);
    EXPECT_FALSE(result_word("x", 0).has_value());
}
