#pragma once
// The catalogue of tests as the tests dialog edits it: a name per test, eight
// limit texts per test (line 8i + 2k the low and 8i + 2k + 1 the high limit of
// channel k) and a channel word per test, written as "%x" does.
#include <QString>
#include <QStringList>

// A limit's value: 0 for a blank text or one that is not a number in the
// system's decimal separator.
double limit_value(const QString& text);

// A limit written with two decimals in the system's decimal separator.
QString limit_text(double value);

// Whether a typed character may go into a limit field that holds `text`:
// digits, and one decimal separator (the system's). Signs are refused.
bool is_limit_character(QChar typed, const QString& text);

// A typed test name with every blank removed ("  H B V " gives "HBV"): names
// are read back word by word from the files that hold them.
QString test_name_from_typed(const QString& typed);

// The index of a test name in a list, whole name without regard to case; -1
// when it is not there.
int test_index(const QStringList& names, const QString& name);

// A channel word from its text; a text that holds no hexadecimal number gives
// the usual word 0xA4.
int read_channel_word(const QString& text);
QString channel_word_hex(int word);

// A channel's role set in a word (kept to eight bits).
int with_role(int word, int channel, int role);

// Whether a channel other than `channel` already has a role with the
// internal-control bit (a test has at most one internal control).
bool has_other_internal_control(int word, int channel);

// The three default limits: low, high and the low limit of an internal
// control. A missing line reads as 0.
struct Default_Limits {
    QString low;
    QString high;
    QString internal_control_low;
};
Default_Limits default_limits(const QStringList& Lim_Def);
// The default-limit lines with the first three replaced; the list keeps any
// further lines and grows to three.
QStringList with_default_limits(QStringList Lim_Def, const Default_Limits& defaults);

// The eight limit lines of a new test: Hex, the usual internal control, takes
// the internal-control default as its low limit.
QStringList new_test_limits(const Default_Limits& defaults);

// Makes the limit and word lists parallel to `tests` names: pads them (limit
// 0, word "A4") or cuts what belongs to no test.
void make_parallel(qsizetype tests, QStringList& Lim, QStringList& words);

// " T1, T2": the tests whose low limit is above the high limit on a
// specific-reaction channel, each once, in list order; empty when none.
QString badly_ordered_tests(const QStringList& names, const QStringList& Lim, const QStringList& words);
