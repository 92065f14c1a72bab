/*
 * Pure helpers for the tests dialog's catalogue of tests. They turn limit texts into numbers and
 * back, filter typed characters and names, and read and edit channel words. They also check the
 * three parallel lists and bring them back into step. Each works only on the values passed in.
 */
#include "app/test_catalogue.h"

#include "app/channel_word.h"
#include "app/protocol.h"
#include "app/settings_lists.h"
#include "platform/text/c_scan.h"
#include "platform/text/decimal_separator.h"

double limit_value(const QString& text)
{
    return text_to_float(text).value_or(0.0);
}

QString limit_text(double value)
{
    return FloatToStrF(value, 5, 2);
}

bool is_limit_character(QChar typed, const QString& text)
{
    if (typed.unicode() >= u'0' && typed.unicode() <= u'9')
        return true;
    // A separator is accepted only while the text has none, so with '.' as separator a second '.'
    // typed into "1.5" is refused.
    return typed == system_decimal_separator() && !text.contains(typed);
}

QString test_name_from_typed(const QString& typed)
{
    QString name;
    // Every character at or below the space, control characters included, is dropped.
    for (const QChar c : typed)
        if (c.unicode() > u' ')
            name += c;
    return name;
}

int test_index(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int read_channel_word(const QString& text)
{
    uint32_t word = 0;
    // Only a scan that fills exactly one value is used; any other result gives Word_Fam_Specific.
    return scan_hex(text, word) == 1 ? int(word) : Word_Fam_Specific;
}

QString channel_word_hex(int word)
{
    // Cast to unsigned, so a negative word prints as its 32-bit pattern: -1 gives "ffffffff".
    return QString::number(uint32_t(word), 16);
}

int with_role(int word, int channel, int role)
{
    // role & 3 keeps the role's two low bits, and the final mask keeps the word to its low byte.
    return with_channel_role(word, channel, Channel_Role(role & 3)) & 0xFF;
}

bool has_other_internal_control(int word, int channel)
{
    for (int k = 0; k < Channel_Count; ++k)
        if (k != channel && (int(channel_role(word, k)) & 1))
            return true;
    return false;
}

Default_Limits default_limits(const QStringList& Lim_Def)
{
    const QString zero = limit_text(0);
    return {line_or(Lim_Def, 0, zero), line_or(Lim_Def, 1, zero), line_or(Lim_Def, 2, zero)};
}

QStringList with_default_limits(QStringList Lim_Def, const Default_Limits& defaults)
{
    // Padding first makes indices 0 to 2 exist, so an empty list becomes exactly the three
    // defaults.
    while (Lim_Def.size() < 3)
        Lim_Def.append(QString());
    Lim_Def[0] = defaults.low;
    Lim_Def[1] = defaults.high;
    Lim_Def[2] = defaults.internal_control_low;
    return Lim_Def;
}

QStringList new_test_limits(const Default_Limits& defaults)
{
    QStringList lines;
    for (int k = 0; k < Channel_Count; ++k) {
        // Each channel gets two lines, low first then high, which is the 2k and 2k + 1 layout that
        // Limit_Line and badly_ordered_tests index.
        lines << (k == Hex ? defaults.internal_control_low : defaults.low);
        lines << defaults.high;
    }
    return lines;
}

void make_parallel(qsizetype tests, QStringList& Lim, QStringList& words)
{
    // With two tests there are 16 limit lines: a Lim of 20 lines is cut to 16, and one of 10 gets
    // six zero limits.
    const qsizetype lines = tests * Limits_Per_Test;
    Lim.resize(std::min(Lim.size(), lines));
    while (Lim.size() < lines)
        Lim.append(limit_text(0));
    words.resize(std::min(words.size(), tests));
    while (words.size() < tests)
        words.append("A4");
}

QString badly_ordered_tests(const QStringList& names, const QStringList& Lim, const QStringList& words)
{
    QStringList bad;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A missing word reads as "a4", matching the pad value "A4".
        const int word = read_channel_word(line_or(words, i, "a4"));
        for (int k = 0; k < Channel_Count; ++k) {
            if (channel_role(word, k) != Channel_Role::Specific)
                continue;
            const int test = int(i);
            if (limit_value(test_limit_text(Lim, test, 2 * k)) > limit_value(test_limit_text(Lim, test, 2 * k + 1))) {
                bad << " " + names[i];
                // The break stops at the first bad channel, so each test appears once.
                break;
            }
        }
    }
    // Each name carries a leading space, so "T1" and "T2" join as " T1, T2".
    return bad.join(',');
}
