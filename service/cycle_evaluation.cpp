/*
 * Post-processes a finished cycle's chart and computes the threshold check's figures.
 * correct_cross_talk rewrites the Bar_Table in place and may also write 3000 into zero device
 * parameters. channel_threshold works per channel on twelve-value arrays. The text helpers format
 * its result and the reference prompt.
 */
#include "service/cycle_evaluation.h"

#include "platform/text/decimal_separator.h"

#include <algorithm>
#include <cmath>

namespace {

// t(a / b): the quotient truncated toward zero.
double cross(double a, int64_t b)
{
    return std::trunc(a / double(b));
}

double at_least_zero(double v)
{
    return v < 0 ? 0 : v;
}

double mean(const Position_Values& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    // The arrays always hold twelve entries, so this never divides by zero.
    return sum / double(values.size());
}

double squares_about(const Position_Values& values, double centre)
{
    double sum = 0;
    for (double v : values)
        sum += (v - centre) * (v - centre);
    return sum;
}

} // namespace

bool evaluates_chart(const QString& version)
{
    return version == "3.2" || version == "3.3" || version == "3.5" || version == "4.4" || version == "3.4";
}

void correct_cross_talk(Bar_Table& bars, const QString& version, std::array<int64_t, 6>& parameters,
                        const std::array<int64_t, 4>& dark)
{
    if (!evaluates_chart(version))
        return;
    // This runs before the version split, so "3.2" also gets its zero parameters replaced. It also
    // keeps cross() from dividing by 0.
    for (int64_t& p : parameters)
        if (p == 0)
            p = 3000;
    const bool four = version == "4.4" || version == "3.4";
    const bool two = version == "3.3" || version == "3.5";
    const auto& P = parameters;
    for (size_t i = 1; i <= Chart_Positions; ++i) {
        std::array<double, 4> x{};
        for (size_t k = 0; k < 4; ++k)
            x[k] = at_least_zero(bars[k][i] - double(dark[k]));
        if (four) {
            const double fam = x[0] - cross(x[1], P[0]);
            const double hex = x[1] - cross(x[0], P[1]) - cross(x[2], P[2]);
            const double rox = x[2] - cross(x[1], P[3]) - cross(x[3], P[4]);
            const double cy5 = x[3] - cross(x[2], P[5]);
            bars[0][i] = std::trunc(at_least_zero(fam));
            bars[1][i] = std::trunc(at_least_zero(hex));
            bars[2][i] = std::trunc(at_least_zero(rox));
            bars[3][i] = std::trunc(at_least_zero(cy5));
        } else if (two) {
            const double fam = x[0] - cross(x[1], P[0]);
            const double hex = x[1] - cross(x[0], P[1]);
            bars[0][i] = std::trunc(at_least_zero(fam));
            bars[1][i] = std::trunc(at_least_zero(hex));
        }
    }
}

Channel_Threshold channel_threshold(const Position_Values& blank, const Position_Values& reference,
                                    double concentration)
{
    const double mB = mean(blank);
    double mR = mean(reference);
    const double sB = squares_about(blank, mB);
    const double sR = squares_about(reference, mR);
    // Dividing the sums of squares by 11 gives the sample variances of twelve readings. Example:
    // blank all 100 and reference all 1100 give a threshold of 100; at 0.001 the sensitivity is
    // 0.001 / 1100 × 100 ≈ 0.0000909.
    const double threshold = 3.0 * std::sqrt(sB / 11 + sR / 11) + mB;
    // Keeps a reference mean below 1, including 0 or a negative mean, from inflating the quotient.
    mR = std::max(mR, 1.0);
    return {threshold, concentration / mR * threshold};
}

QString sensitivity_text(double sensitivity)
{
    QString text = FloatToStrF(sensitivity, 6, 4);
    // Any comma becomes a point, whatever separator the formatting produced.
    text.replace(u',', u'.');
    return text;
}

double reference_concentration(const QString& version)
{
    return version == "4.4" ? 0.002 : 0.001;
}

int reference_channels(const QString& version)
{
    return version == "4.4" ? 4 : 2;
}

QString concentration_text(double concentration)
{
    QString text = QString::number(concentration, 'g', 3);
    // Example: 0.002 gives "0.002", which becomes "0,002" where the system separator is a comma.
    text.replace(u'.', system_decimal_separator());
    return text;
}
