#pragma once
// The arithmetic of a detection run and its bookkeeping in the
// user-interface thread: readings to channel values and the tubes they
// belong to, empty-tube marks, percentages, the background tubes of a load
// and their spread, the "T" arguments, and going back one load.
#include "app/protocol.h"
#include "run/instrument_protocol.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

constexpr int Load_Tubes = 12;  // tubes the carousel holds

bool is_four_channel(const QString& version);  // "4.4"
bool subtracts_dark(const QString& version);   // "4.4", "3.3", "3.4"
bool is_echoing(const QString& version);       // "4.4", "3.4"
// The "v" reply's form for a version; None: "v" is not asked.
Parameters_Form parameters_form(const QString& version);

// The settings that turn a reading into a channel value.
struct Channel_Gains {
    float coef_fam = 1, coef_hex = 1;      // gains: Fam's, and Hex's for Hex, Rox and Cy5
    float offset_fam = 0, offset_hex = 0;
};

// sqrt(a^2 + b^2) x gain + offset, truncated toward zero; computed in
// floating point, so no reading can overflow.
int64_t channel_amplitude(int64_t a, int64_t b, float gain, float offset);

// One "M" reply: each channel's value and the load position (1 to 12) of
// the tube it belongs to; the instrument's optical heads look at different
// positions. Two channels (Fam, Hex) or four.
struct Measured_Step {
    int channels = 2;
    std::array<int, 4> position{};
    std::array<int64_t, 4> value{};
};
Measured_Step measured_step(const std::array<int64_t, 8>& numbers, int step, const QString& version,
                            const Channel_Gains& gains, const std::array<int64_t, 4>& dark);

struct Run_Percentages {
    int cycle;             // Progress_cycle: step x 10
    int protocol;          // Progress_protocol and the second "W" number
    int load;              // the first "W" number
};
Run_Percentages percentages_at(int step, int load_index, int total_tubes);

// The test (from 0) whose tubes hold a protocol row (from 1); -1 for none.
int test_of_row(const Protocol& prot, int test_count, int row);
// Whether the row's tube is read in a channel: its test uses the channel,
// and Rox and Cy5 only on a four-channel instrument. A row of no test is.
bool channel_in_use(const Protocol& prot, int test_count, int channel, int row, const QString& version);

// The first and last protocol rows of a load.
struct Load_Rows {
    int first;
    int last;
};
Load_Rows load_rows(int load_index, int total_tubes);
// A "T" argument from a tube label: its first two characters, or the first
// alone when those hold "/" ("12/3" gives "12", "3/2" gives "3", "105" "10").
QString t_argument(const QString& label);
// The table's top row that shows a load.
int load_top_row(int total_tubes, int load_index, int visible_rows);

// Background tubes of a test that lie in the load just measured: their
// readings are taken from `first_row` to `last_row` into the background
// lists, which are emptied first when `clear` (else they go on from the
// load before), and the spread is checked.
struct Background_Take {
    bool clear;
    int first_row;
    int last_row;
};
std::vector<Background_Take> background_takes(const Protocol& prot, int test_count, int load_index, int total_tubes);
// The background tubes' readings lie within `err_fon` percent of their
// maximum in both channels; fewer than two tubes are not checked. A text
// with no number counts as 0.
bool background_spread_ok(const QStringList& fam, const QStringList& hex, int err_fon);

// The run's state in the user-interface thread.
class Detection_Run {
public:
    explicit Detection_Run(int total_tubes = 0);

    int Total_Tubes() const { return total_tubes_; }
    int Step_Num = 1;     // position of the next reading in its load, 1 to 12; 13 after the twelfth
    int Load_Index = 0;   // loads measured so far
    bool Detection_Finished = false;  // the instrument reported the end ("L")
    bool Last_Reply_K = false;        // the reply being handled answers "K"
    bool Handed_Over = false;
    Device_Parameters Device;         // cross-talk divisors, dark values, serial text
    // The load's channel values by position 1 to 12 (Fam, Hex, Rox, Cy5);
    // 0 and 13 are the chart's bars outside its axis.
    std::array<std::array<double, 14>, 4> Values{};

    // The empty-tube marks of a row and channel; rows beyond the protocol
    // read as unmarked and are never marked.
    bool Empty(int row, int channel) const;
    bool Any_Empty(int row) const;
    void Set_Empty(int row, int channel, bool empty);
    void Clear_Empty(int row);

    // A reading arrives: after the twelfth the next load begins. True when
    // this reading is the first of its load (the load's values are cleared).
    bool Begin_Step();
    // The protocol row of a position in the current load; 0 when the
    // protocol has no such tube.
    int Row_At(int position) const;
    Run_Percentages Percentages() const { return percentages_at(Step_Num, Load_Index, total_tubes_); }
    // The reading is done; after the twelfth the load counts as measured.
    void End_Step();
    bool All_Measured() const { return Load_Tubes * Load_Index + 1 > total_tubes_; }

    // The position of the first tube of the load just measured whose
    // channels in use are all marked empty.
    std::optional<int> Missing_Tube(const std::function<bool(int channel, int row)>& in_use) const;

    // Back: the load before the current one is measured again; its marks are
    // cleared. std::nullopt at the first load.
    std::optional<Load_Rows> Back();
    int Back_Progress() const;

private:
    int total_tubes_;
    std::vector<std::array<bool, 4>> empty_;  // by row
};
