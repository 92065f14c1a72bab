/*
 * judge_channel_cell turns a channel cell's text into one of five words, using the tube's row, the
 * channel's role and the test's limits. shown_channel_cell turns that word into a caption or a
 * formatted value, together with a colour index. grid_word_text and grid_word_color map words to
 * captions and Result_Color indices. result_in_language and result_word translate stored result
 * texts and match them back to words.
 */
#include "app/grid_judgement.h"

#include "app/channel_word.h"
#include "app/global_data.h"
#include "platform/text/decimal_separator.h"

namespace {

// Shared by the display and the translation functions, so shown and stored words compare exactly.
const QString Failure_Ru = QStringLiteral("нд");
const QString Background_Ru = QStringLiteral("фон");
const QString Failure_En = QStringLiteral("failure");
const QString Background_En = QStringLiteral("background");

// Another channel's value in the failure rule: a text that is no number counts as -1.
float value_or_minus_one(const QString& text)
{
    // With -1 in place of a non-number, a missing control value falls below any limit above -1 and
    // so counts as failed, while a missing specific value never counts as positive.
    return float(text_to_float(text.trimmed()).value_or(-1.0));
}

bool is_failure(const Protocol& prot, int test, int channel, const std::array<QString, 4>& row_texts)
{
    // The test's channel word gives each channel's role; lim holds channel j's low limit at 2j and
    // its high limit at 2j+1.
    const int code = prot.Test_Code[size_t(test)];
    const auto& lim = prot.Test_Lim[size_t(test)];
    bool other_specific_positive = false;
    bool control_failed = false;
    for (int j = 0; j < Channel_Count; ++j) {
        if (j == channel)
            continue;
        const Channel_Role role = channel_role(code, j);
        const float low = lim[size_t(2 * j)];
        if (role == Channel_Role::Specific && value_or_minus_one(row_texts[size_t(j)]) > low)
            other_specific_positive = true;
        if (role == Channel_Role::Internal_Control && value_or_minus_one(row_texts[size_t(j)]) < low)
            control_failed = true;
    }
    // Example: Fam is a specific channel and negative, Hex is the control at 0.5 with a low limit
    // of 1.0, and Rox and Cy5 are not used, so the cell is a failure.
    return !other_specific_positive && control_failed;
}

} // namespace

std::optional<Grid_Word> judge_channel_cell(const Protocol& prot, int test, int row, int channel,
                                            const std::array<QString, 4>& row_texts)
{
    // A test or channel out of range yields nothing instead of indexing the arrays.
    if (!is_test_index(test) || channel < 0 || channel >= Channel_Count)
        return std::nullopt;
    const auto value = text_to_float(row_texts[size_t(channel)].trimmed());
    if (!value)
        return std::nullopt;
    const auto t = size_t(test);
    // The last Test_Background rows are background tubes: with Test_Amount 10 and Test_Background
    // 2, rows 9 and 10. A background row whose text is empty has already returned nothing above.
    if (row > prot.Test_Amount[t] - prot.Test_Background[t])
        return Grid_Word::Background;

    const float v = float(*value);
    const float low = prot.Test_Lim[t][size_t(2 * channel)];
    const float high = prot.Test_Lim[t][size_t(2 * channel + 1)];
    const Channel_Role role = channel_role(prot.Test_Code[t], channel);
    // An internal control uses only its low limit: below it is Negative, otherwise Positive, even
    // above the high limit.
    if (role == Channel_Role::Internal_Control)
        return v < low ? Grid_Word::Negative : Grid_Word::Positive;

    // With low 1 and high 2: 2.5 is Positive, 0.5 is Negative, and 1.5, exactly 1 or exactly 2 are
    // Questionable.
    const Grid_Word word = v > high ? Grid_Word::Positive : v < low ? Grid_Word::Negative : Grid_Word::Questionable;
    // Only a negative specific channel can become Failure; channels not used or undefined keep the
    // three-way word.
    if (role == Channel_Role::Specific && word == Grid_Word::Negative && is_failure(prot, test, channel, row_texts))
        return Grid_Word::Failure;
    return word;
}

Shown_Channel_Cell shown_channel_cell(const Protocol& prot, int test, int row, int channel,
                                      const std::array<QString, 4>& row_texts, bool show_words, int language)
{
    const auto word = judge_channel_cell(prot, test, row, channel, row_texts);
    const QString text = row_texts[size_t(channel)].trimmed();
    if (!word)
        return {text, std::nullopt};
    // The dereference relies on judge_channel_cell having parsed this same trimmed text.
    return {show_words ? grid_word_text(*word, language) : FloatToStrF(*text_to_float(text), 4, 2),
            grid_word_color(*word)};
}

QString grid_word_text(Grid_Word word, int language)
{
    switch (word) {
    case Grid_Word::Positive: return "+";
    case Grid_Word::Negative: return "-";
    case Grid_Word::Questionable: return "?";
    // Language 0 is Russian; any other value gives English.
    case Grid_Word::Failure: return language == 0 ? Failure_Ru : Failure_En;
    case Grid_Word::Background: return language == 0 ? Background_Ru : Background_En;
    }
    return {};
}

int grid_word_color(Grid_Word word)
{
    switch (word) {
    case Grid_Word::Positive: return Color_Positive;
    case Grid_Word::Negative: return Color_Negative;
    case Grid_Word::Questionable: return Color_Questionable;
    case Grid_Word::Failure: return Color_Failed;
    case Grid_Word::Background: return Color_Background_Tube;
    }
    return Color_Positive;
}

QString result_in_language(const QString& result, int language)
{
    if (language == 0) {
        // Only the failure and background words differ between languages; "+", "-" and "?" pass
        // through unchanged.
        if (result == Failure_En)
            return Failure_Ru;
        if (result == Background_En)
            return Background_Ru;
    } else {
        if (result == Failure_Ru)
            return Failure_En;
        if (result == Background_Ru)
            return Background_En;
    }
    return result;
}

std::optional<Grid_Word> result_word(const QString& result, int language)
{
    // Compares only against the given language's words, so a word stored in the other language
    // matches nothing unless it first goes through result_in_language.
    for (Grid_Word word : {Grid_Word::Positive, Grid_Word::Negative, Grid_Word::Questionable, Grid_Word::Failure,
                           Grid_Word::Background})
        if (result == grid_word_text(word, language))
            return word;
    return std::nullopt;
}
