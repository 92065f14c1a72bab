#pragma once
// The device test's arithmetic and judgement: over one turn of the carousel
// an empty instrument must read close to its own reference values in every
// channel, and its USB link must be good.
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

inline constexpr int Test_Channels = 4;    // Fam, Hex, Rox, Cy5
inline constexpr int Test_Positions = 12;  // tubes of one turn

// Scaled readings per channel and position.
using Test_Values = std::array<std::array<double, Test_Positions>, Test_Channels>;

// Fam has its own gain and offset; Hex, Rox and Cy5 take those of Hex.
struct Channel_Scaling {
    double coef_fam = 0;
    double offset_fam = 0;
    double coef_hex = 0;
    double offset_hex = 0;
};

// The channels' amplitudes of one "M" reading, scaled and not rounded.
std::array<double, Test_Channels> scaled_amplitudes(const std::array<int64_t, 8>& reading,
                                                    const Channel_Scaling& scaling);

// The reference of each channel: the four dark values of the long form of
// the "v" reply (echo removed); 0 for each one the reply lacks.
std::array<int64_t, Test_Channels> reference_values(QStringView reply);

// Whether a "C" reply says the cover is closed ("%d" reads 0).
bool cover_closed(QStringView reply);

// The first channel, Fam first, whose largest value truncated toward zero
// exceeds its reference by 6 or more; -1 when every channel is clean.
int dirty_channel(const Test_Values& values, const std::array<int64_t, Test_Channels>& references);

enum class Test_Verdict { Bad_Link, Dirty, Correct, No_Reply };

// A bad link outweighs a dirty channel.
Test_Verdict test_verdict(int64_t link_status, bool dirty);

inline const QString Test_Verdict_Caption = QStringLiteral("Результаты тестирования!");

struct Verdict_Box {
    QString text;
    int flags;  // application-box icon and OK
};
Verdict_Box verdict_box(Test_Verdict verdict, int language);

// The progress bar's next position: from Max - 1 on it starts again at 0,
// then moves one step.
int next_progress(int position, int maximum);
