/*
 * Performs the arithmetic behind Ok without touching the table or the protocol.
 * corrected_for_cross_talk subtracts each neighbouring channel divided by its divisor, for the
 * versions it knows. judge_tests walks the tests in order, and each one consumes Test_Amount
 * consecutive tubes. It averages each channel over the test's last background tubes, divides every
 * tube by those means and writes one centred line per tube for each channel and for the verdict.
 */
#include "run/result_handover.h"

#include "app/channel_word.h"
#include "platform/text/c_scan.h"
#include "platform/text/decimal_separator.h"

#include <cmath>

namespace {

constexpr int32_t Default_Divisor = 3000;
constexpr int Max_Background_Tubes = 10;

bool is_two_channel_correction(const QString& version)
{
    return version == "3.3" || version == "3.5";
}

bool is_four_channel_correction(const QString& version)
{
    return version == "4.4" || version == "3.4";
}

// Rounded to the nearest whole number, halves to the even neighbour.
double rounded(double value)
{
    return std::nearbyint(value);
}

struct Limits {
    float specific_low, specific_high, control_low;
};

Limits limits_of(const Protocol& prot, size_t t)
{
    const auto& lim = prot.Test_Lim[t];
    // A Hex-specific test takes limits 2 and 3 for its specific channel and 0 for its control; any
    // other test takes 0, 1 and 2.
    if (prot.Test_Code[t] == Word_Hex_Specific)
        return {lim[2], lim[3], lim[0]};
    return {lim[0], lim[1], lim[2]};
}

QString judged(float s, float c, const Limits& limits, int language)
{
    // Checked in order: with limits 1.5, 3.0 and 0.5, s = 3.2 gives "+", s = 2 gives "?", s = 1
    // with c = 0.4 gives a failure, and anything else gives "-".
    if (s > limits.specific_high)
        return "+";
    if (s > limits.specific_low)
        return "?";
    if (c < limits.control_low)
        return language == 0 ? "нд" : "failure";
    return "-";
}

} // namespace

double table_value(const QString& text)
{
    double value = 0;
    scan_double(text, value);
    // A cell with no number, or one read as infinite or NaN, counts as 0.
    return std::isfinite(value) ? value : 0;
}

int corrected_channel_count(const QString& version)
{
    return is_four_channel_correction(version) ? 4 : is_two_channel_correction(version) ? 2 : 0;
}

Cross_Talk_Divisors divisors_in_use(const Cross_Talk_Divisors& divisors, const QString& version)
{
    Cross_Talk_Divisors used = divisors;
    // Four-channel correction uses all six divisors, two-channel correction the first two.
    const size_t count = is_four_channel_correction(version) ? 6 : is_two_channel_correction(version) ? 2 : 0;
    for (size_t i = 0; i < count; ++i)
        if (used[i] == 0)
            used[i] = Default_Divisor;
    return used;
}

Channel_Values corrected_for_cross_talk(const Channel_Values& raw, const QString& version,
                                        const Cross_Talk_Divisors& divisors)
{
    const Cross_Talk_Divisors p = divisors_in_use(divisors, version);
    const auto [f, h, r, c] = raw;
    Channel_Values out = raw;
    if (is_two_channel_correction(version))
        out = {f - h / p[0], h - f / p[1], r, c};
    else if (is_four_channel_correction(version))
        out = {f - h / p[0], h - f / p[1] - r / p[2], r - h / p[3] - c / p[4], c - r / p[5]};
    else
        return raw;
    for (double& v : out)
        v = std::max(0.0, rounded(v)) + 0.0;  // + 0.0 turns a -0 into 0
    return out;
}

QString corrected_value_text(double value)
{
    // Halves go to the even neighbour, so 2.5 shows as "2".
    return QString::number(static_cast<long long>(rounded(value)));
}

std::vector<Test_Result> judge_tests(const Protocol& prot, int test_count, const std::vector<Channel_Values>& tubes,
                                     const QString& version, int language,
                                     const std::function<QString(const QString&, int)>& center)
{
    std::vector<Test_Result> results;
    size_t first = 0;
    for (int test = 0; test < test_count && is_test_index(test); ++test) {
        const auto t = size_t(test);
        const int amount = std::max(0, prot.Test_Amount[t]);
        Test_Result result;

        // Background means over the test's last tubes, at most ten of them.
        const int background = std::clamp(prot.Test_Background[t], 0, std::min(amount, Max_Background_Tubes));
        Channel_Values sums{};
        for (int j = 0; j < background; ++j) {
            // Background tubes are counted back from the test's last tube.
            const size_t row = first + size_t(amount - 1 - j);
            for (size_t k = 0; k < 4; ++k)
                sums[k] += row < tubes.size() ? tubes[row][k] : 0.0;
        }
        std::array<float, 4> norm{};
        if (background > 0)
            for (size_t k = 0; k < 4; ++k)
                norm[k] = float(sums[k] / background);

        const Limits limits = limits_of(prot, t);
        std::array<float, 4> maxima{};
        QString* value_columns[] = {&result.Col_Fam, &result.Col_Hex, &result.Col_Rox, &result.Col_Cy5};
        for (int j = 0; j < amount; ++j) {
            const size_t row = first + size_t(j);
            const Channel_Values v = row < tubes.size() ? tubes[row] : Channel_Values{};
            std::array<float, 4> n{};
            // Fam and Hex are normalised only when both means are positive; Rox and Cy5 each
            // depend on their own mean.
            if (norm[0] > 0 && norm[1] > 0) {
                n[0] = float(v[0]) / norm[0];
                n[1] = float(v[1]) / norm[1];
            }
            for (size_t k = 2; k < 4; ++k)
                n[k] = norm[k] > 0 ? float(v[k]) / norm[k] : 0.0f;
            for (size_t k = 0; k < 4; ++k) {
                maxima[k] = std::max(maxima[k], n[k]);
                *value_columns[k] += center(FloatToStrF(n[k], 4, 3), 3 + int(k)) + "\r\n";
            }

            const bool hex_specific = prot.Test_Code[t] == Word_Hex_Specific;
            const float s = hex_specific ? n[1] : n[0];
            const float c = hex_specific ? n[0] : n[1];
            QString word = judged(s, c, limits, language);
            // The unclamped Test_Background labels the test's last tubes as background; only Fam-
            // or Hex-specific tests keep a verdict, and other tests get a blank.
            if (j >= amount - prot.Test_Background[t])
                word = language == 0 ? "фон" : "background";
            else if (prot.Test_Code[t] != Word_Fam_Specific && prot.Test_Code[t] != Word_Hex_Specific)
                word = " ";
            result.Col_Result += center(word, 2) + "\r\n";
        }
        result.Norm_Fam = norm[0];
        result.Norm_Hex = norm[1];
        result.Norm_Rox = norm[2];
        result.Norm_Cy5 = norm[3];
        result.Max_Fam = maxima[0];
        result.Max_Hex = maxima[1];
        result.Max_Rox = maxima[2];
        result.Max_Cy5 = maxima[3];
        // Rox and Cy5 lines are kept only for version "4.4".
        if (version != "4.4") {
            result.Col_Rox.clear();
            result.Col_Cy5.clear();
        }
        results.push_back(result);
        // The next test starts after this test's tubes.
        first += size_t(amount);
    }
    return results;
}
