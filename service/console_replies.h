#pragma once
// How the service console reads the instrument's replies: the channel values
// of a measurement, the bars of the console chart, the identity and the
// device parameters. Plain functions on the console's state.
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

// Positions of the chart (1..12); entry 0 of each row stays 0.
constexpr int Chart_Positions = 12;
using Bar_Table = std::array<std::array<double, Chart_Positions + 1>, 4>;

// A multiplier edit's text, with "," or "." as decimal point; 0 when it does
// not read as a number.
double read_multiplier(QStringView text);

// The positions of one pass from the position-count edit: at most the
// chart's 12, 0 when unreadable.
int console_positions(QStringView text);

// One measurement reply ("M" echo dropped, eight real numbers, missing ones
// 0): per channel (Fam, Hex, Rox, Cy5) the amplitude of its pair times the
// channel's multiplier.
std::array<double, 4> console_channel_values(QStringView reply, const std::array<double, 4>& multipliers);

// Puts one measurement into the chart's bars. `index` holds per channel the
// position (from 0) its next reading fills. An index that reaches the pass
// length `positions` starts over: Fam clears the chart and the other
// channels take their places ahead of it again, three positions apart on
// the four-channel instrument, half a pass apart on the others. Every index
// then moves on by one.
void place_measurement(std::array<int32_t, 4>& index, Bar_Table& bars, const std::array<double, 4>& values,
                       int positions, bool four_channels);

// The identity reply: the positioning mode and version of every identity
// word it holds, in the console's order. Words that name no version leave
// `version` as it was.
void apply_identity(QStringView reply, int& positioning_mode, QString& version);

// The "v" reply of an instrument of `version`: "3.3" and "3.5" give two
// parameters and two dark values (reset to 3000 and 0 first), "4.4" and
// "3.4" six and four after the echo; others nothing. What the reply lacks
// keeps its value.
void apply_parameters(QStringView reply, const QString& version, std::array<int64_t, 6>& parameters,
                      std::array<int64_t, 4>& dark);

// The steps a move reply ("S <steps> ...") reports: its second word; empty
// when it has none.
QString steps_in_move_reply(const QString& reply);

// The part of a command that the console shows: up to its first CR, empty
// when it holds none.
QString shown_command(const QString& command);
