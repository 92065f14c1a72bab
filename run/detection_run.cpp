/*
 * Holds the rules of a detection run. They cover which device versions have four channels,
 * subtract dark values, echo commands or report parameters. They turn raw readings into channel
 * values at load positions and map tubes, loads and background ranges onto table rows.
 * Detection_Run keeps the step and load counters and the per-tube empty flags that the reply
 * handler updates after each reading and reads when a load ends.
 */
#include "run/detection_run.h"

#include "app/channel_word.h"
#include "platform/text/c_scan.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool is_four_channel(const QString& version)
{
    return version == u"4.4";
}

bool subtracts_dark(const QString& version)
{
    return version == u"4.4" || version == u"3.3" || version == u"3.4";
}

bool is_echoing(const QString& version)
{
    return version == u"4.4" || version == u"3.4";
}

Parameters_Form parameters_form(const QString& version)
{
    if (version == u"3.3" || version == u"3.5")
        return Parameters_Form::Short;
    if (version == u"4.4" || version == u"3.4")
        return Parameters_Form::Long;
    return Parameters_Form::None;
}

int64_t channel_amplitude(int64_t a, int64_t b, float gain, float offset)
{
    const double x = double(a), y = double(b);
    // The vector length of the two components is scaled, offset and truncated toward zero: a=3,
    // b=4, gain 2 and offset 0.5 give 10. NaN gives 0, and values out of the int64 range are
    // clamped.
    const double value = std::trunc(std::sqrt(x * x + y * y) * gain + offset);
    if (std::isnan(value))
        return 0;
    constexpr double top = double(std::numeric_limits<int64_t>::max());
    return value >= top ? std::numeric_limits<int64_t>::max()
         : value <= -top ? std::numeric_limits<int64_t>::min()
                         : int64_t(value);
}

namespace {

// A channel value less its dark value, never below 0.
int64_t above_dark(int64_t value, int64_t dark)
{
    int64_t difference = 0;
    // On overflow the true difference lies outside int64. A negative dark means it was too large
    // and is clamped to the maximum; a positive dark means it was too small and becomes 0.
    if (__builtin_sub_overflow(value, dark, &difference))
        difference = dark < 0 ? std::numeric_limits<int64_t>::max() : 0;
    return std::max<int64_t>(0, difference);
}

} // namespace

Measured_Step measured_step(const std::array<int64_t, 8>& n, int step, const QString& version,
                            const Channel_Gains& gains, const std::array<int64_t, 4>& dark)
{
    const std::array<int64_t, 4> amplitude = {
        channel_amplitude(n[0], n[1], gains.coef_fam, gains.offset_fam),
        channel_amplitude(n[2], n[3], gains.coef_hex, gains.offset_hex),
        channel_amplitude(n[4], n[5], gains.coef_hex, gains.offset_hex),
        channel_amplitude(n[6], n[7], gains.coef_hex, gains.offset_hex),
    };
    // at adds ahead to step and wraps within 1 to Load_Tubes, so the four channels read tubes 0,
    // 3, 6 and 9 places apart in the load.
    const auto at = [step](int ahead) { return (step + ahead - 1) % Load_Tubes + 1; };

    Measured_Step m;
    if (is_four_channel(version)) {
        m.channels = 4;
        m.position = {at(0), at(3), at(6), at(9)};
    } else {
        m.channels = 2;
        // The second channel reads the tube six places away: step 2 pairs with 8, and step 9 with
        // 3.
        m.position = {step, step < 7 ? step + 6 : step - 6, 0, 0};
    }
    const bool subtract = subtracts_dark(version);
    for (size_t k = 0; k < size_t(m.channels); ++k)
        m.value[k] = subtract ? above_dark(amplitude[k], dark[k]) : amplitude[k];
    return m;
}

Run_Percentages percentages_at(int step, int load_index, int total_tubes)
{
    // The divisor is at least one full load, so a protocol shorter than one load gets percentages
    // based on a full load.
    const int n = std::max(total_tubes, Load_Tubes);
    const int protocol = (Load_Tubes * load_index + step) * 100 / n;
    return {step * 10, protocol, step * 100 / Load_Tubes};
}

int test_of_row(const Protocol& prot, int test_count, int row)
{
    // Rows count from 1 through the accumulated Test_Amount. With amounts 3 and 2, rows 1 to 3
    // belong to test 0, rows 4 and 5 to test 1, and a later row gives -1.
    int sum = 0;
    for (int t = 0; t < test_count && is_test_index(t); ++t) {
        sum += prot.Test_Amount[size_t(t)];
        if (sum >= row)
            return t;
    }
    return -1;
}

bool channel_in_use(const Protocol& prot, int test_count, int channel, int row, const QString& version)
{
    const int t = test_of_row(prot, test_count, row);
    // A row outside every test is treated as using every channel.
    if (t < 0)
        return true;
    if (channel_role(prot.Test_Code[size_t(t)], channel) == Channel_Role::Not_Used)
        return false;
    return channel < 2 || is_four_channel(version);
}

Load_Rows load_rows(int load_index, int total_tubes)
{
    const int first = Load_Tubes * load_index + 1;
    return {first, std::min(first + Load_Tubes - 1, total_tubes)};
}

QString t_argument(const QString& label)
{
    QString two = label.trimmed().left(2);
    if (two.contains(u'/'))
        two.truncate(1);
    return two;
}

// The load's first row goes on top unless that would scroll past the end, in which case the last
// visible_rows rows are shown.
int load_top_row(int total_tubes, int load_index, int visible_rows)
{
    if (total_tubes <= Load_Tubes)
        return 1;
    if (Load_Tubes * load_index + visible_rows < total_tubes)
        return Load_Tubes * load_index + 1;
    return total_tubes - visible_rows + 1;
}

std::vector<Background_Take> background_takes(const Protocol& prot, int test_count, int load_index, int total_tubes)
{
    // Tube indices from 0: the load is s..e; e may lie one past the last tube.
    std::vector<Background_Take> takes;
    // The takes cover the load before load_index, so callers pass the index that End_Step has
    // already advanced.
    if (load_index < 1)
        return takes;
    const int s = Load_Tubes * (load_index - 1);
    const int e = std::min(Load_Tubes * load_index - 1, total_tubes);
    int c = 0;
    for (int t = 0; t < test_count && is_test_index(t); ++t) {
        c += prot.Test_Amount[size_t(t)];
        const int g = prot.Test_Background[size_t(t)];
        // Test t's background tubes are indices c-g to c-1. A range that misses the load is
        // skipped and one inside it is taken whole. A range crossing a load edge is split, its
        // later part appended without clearing.
        if (c - 1 < s || c - g > e)
            continue;
        if (c - g >= s && c - 1 <= e)
            takes.push_back({true, c - g + 1, c});
        else if (c - g >= s)
            takes.push_back({true, c - g + 1, e + 1});
        else if (c - 1 <= e)
            takes.push_back({false, s + 1, c});
    }
    return takes;
}

bool background_spread_ok(const QStringList& fam, const QStringList& hex, int err_fon)
{
    // Fewer than two readings always pass. In each channel the lowest reading must be within
    // err_fon percent of the highest: 95 against 100 passes at 5 and fails at 4. A highest reading
    // of 0 fails, and missing HEX readings count as 0.
    const qsizetype n = fam.size();
    if (n < 2)
        return true;
    for (const QStringList* readings : {&fam, &hex}) {
        int64_t low = std::numeric_limits<int64_t>::max(), high = std::numeric_limits<int64_t>::min();
        for (qsizetype i = 0; i < n; ++i) {
            int64_t v = 0;
            if (i < readings->size())
                scan_long(readings->at(i), v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (high == 0 || double(err_fon) < 100.0 - double(low) * 100.0 / double(high))
            return false;
    }
    return true;
}

Detection_Run::Detection_Run(int total_tubes)
    : total_tubes_(std::max(total_tubes, 0)), empty_(size_t(std::max(total_tubes_, Load_Tubes) + 1))
{
}

bool Detection_Run::Empty(int row, int channel) const
{
    return row > 0 && row <= total_tubes_ && channel >= 0 && channel < 4 && empty_[size_t(row)][size_t(channel)];
}

bool Detection_Run::Any_Empty(int row) const
{
    for (int k = 0; k < 4; ++k)
        if (Empty(row, k))
            return true;
    return false;
}

void Detection_Run::Set_Empty(int row, int channel, bool empty)
{
    if (row > 0 && row <= total_tubes_ && channel >= 0 && channel < 4)
        empty_[size_t(row)][size_t(channel)] = empty;
}

void Detection_Run::Clear_Empty(int row)
{
    if (row >= 0 && size_t(row) < empty_.size())
        empty_[size_t(row)] = {};
}

bool Detection_Run::Begin_Step()
{
    // A Step_Num past the load restarts at 1, and only step 1 clears Values and returns true.
    if (Step_Num > Load_Tubes)
        Step_Num = 1;
    if (Step_Num != 1)
        return false;
    for (auto& channel : Values)
        std::fill(channel.begin(), channel.begin() + Load_Tubes + 1, 0.0);
    return true;
}

int Detection_Run::Row_At(int position) const
{
    const int row = Load_Tubes * Load_Index + position;
    return row <= total_tubes_ ? row : 0;
}

void Detection_Run::End_Step()
{
    if (++Step_Num > Load_Tubes)
        ++Load_Index;
}

std::optional<int> Detection_Run::Missing_Tube(const std::function<bool(int channel, int row)>& in_use) const
{
    const int end = std::min(Load_Tubes * Load_Index, total_tubes_);
    // Scans the load before Load_Index, which End_Step has already advanced.
    for (int index = std::max(0, Load_Tubes * (Load_Index - 1)); index < end; ++index) {
        const int row = index + 1;
        bool used = false, all_empty = true;
        for (int k = 0; k < 4; ++k) {
            if (!in_use(k, row))
                continue;
            used = true;
            all_empty = all_empty && Empty(row, k);
        }
        if (used && all_empty)
            return index % Load_Tubes + 1;
    }
    return std::nullopt;
}

std::optional<Load_Rows> Detection_Run::Back()
{
    if (Load_Index == 0)
        return std::nullopt;
    --Load_Index;
    const Load_Rows rows = load_rows(Load_Index, total_tubes_);
    for (int row = rows.first; row <= rows.last; ++row)
        Clear_Empty(row);
    return rows;
}

int Detection_Run::Back_Progress() const
{
    return (Load_Index * Load_Tubes + Step_Num) * 100 / std::max(total_tubes_, 1);
}
