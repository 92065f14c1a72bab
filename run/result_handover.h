#pragma once
// The step at which a finished detection becomes a result: the channel
// values are corrected for cross-talk between neighbouring channels, each
// test's background means are taken, every tube is normalised and judged.
// Everything is computed here first; the caller changes the table and the
// protocol only with the finished result, so nothing is half-written.
#include "app/protocol.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

using Channel_Values = std::array<double, 4>;  // Fam, Hex, Rox, Cy5
using Cross_Talk_Divisors = std::array<int32_t, 6>;

// A table cell as a number: the reply handler writes whole numbers; a cell
// with no number (after going on past a time-out) counts as 0.
double table_value(const QString& text);

// The values of one tube corrected for the instrument's version ("3.3" and
// "3.5" two channels, "3.4" and "4.4" four; others unchanged), rounded to
// whole numbers with halves to the even neighbour, never below 0. A zero
// divisor counts as 3000.
Channel_Values corrected_for_cross_talk(const Channel_Values& raw, const QString& version,
                                        const Cross_Talk_Divisors& divisors);

// The channels (from Fam) that the version's correction changes: 2, 4, or 0
// for a version whose values stay as they are.
int corrected_channel_count(const QString& version);

// The divisors with every zero the version's correction uses replaced by 3000.
Cross_Talk_Divisors divisors_in_use(const Cross_Talk_Divisors& divisors, const QString& version);

// The text of a corrected table value ("0" for any value that rounds to zero).
QString corrected_value_text(double value);

struct Test_Result {
    QString Col_Result, Col_Fam, Col_Hex, Col_Rox, Col_Cy5;
    float Norm_Fam = 0, Norm_Hex = 0, Norm_Rox = 0, Norm_Cy5 = 0;
    float Max_Fam = 0, Max_Hex = 0, Max_Rox = 0, Max_Cy5 = 0;
};

// `tubes` holds every tube of the protocol in order (the tests' tubes one
// after another), corrected. `center(text, column)` centres a text in a
// column of the main grid, as every line stored in the protocol is.
std::vector<Test_Result> judge_tests(const Protocol& prot, int test_count, const std::vector<Channel_Values>& tubes,
                                     const QString& version, int language,
                                     const std::function<QString(const QString&, int)>& center);
