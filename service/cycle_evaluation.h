#pragma once
// The arithmetic at the end of a measuring cycle: the chart's readings freed
// of dark values and cross-talk, and the thresholds of the threshold check.
#include "service/console_replies.h"

#include <QString>

#include <array>
#include <cstdint>

// Whether the console corrects the chart of an instrument of `version`
// ("3.2" keeps its readings but still counts as evaluated).
bool evaluates_chart(const QString& version);

// Positions 1..12 of every channel: the dark value is taken off (never below
// 0), then each channel loses its spectral neighbours divided by the device
// parameters (four channels on "4.4" and "3.4", Fam and Hex on "3.3" and
// "3.5"; "3.2" and others are left as measured). A parameter of 0 becomes
// 3000 first, in `parameters` itself.
void correct_cross_talk(Bar_Table& bars, const QString& version, std::array<int64_t, 6>& parameters,
                        const std::array<int64_t, 4>& dark);

using Position_Values = std::array<double, Chart_Positions>;

struct Channel_Threshold {
    double threshold;    // counts: three pooled deviations above the blank mean
    double sensitivity;  // the threshold as a concentration in pmol/ul
};

// One channel of the threshold check: twelve blank readings, twelve readings
// of the reference solution of `concentration` pmol/ul.
Channel_Threshold channel_threshold(const Position_Values& blank, const Position_Values& reference,
                                    double concentration);

// A sensitivity as the check window shows it: four decimals, "." as point.
QString sensitivity_text(double sensitivity);

// The reference concentration in pmol/ul: 0.002 on "4.4", else 0.001.
double reference_concentration(const QString& version);
// Channels with a reference: four on "4.4", else two.
int reference_channels(const QString& version);
// The concentration as the reference prompt writes it: shortest form, three
// significant digits, the system's decimal separator.
QString concentration_text(double concentration);
