/*
 * Turns the instrument's text replies and the console's edits into numbers and puts them into the
 * console chart. place_measurement depends on the caller keeping `index` between calls.
 * apply_identity sets the version that apply_parameters later uses to pick how the "v" reply is
 * read.
 */
#include "service/console_replies.h"

#include "platform/text/c_scan.h"
#include "run/instrument_protocol.h"

#include <algorithm>
#include <cmath>

double read_multiplier(QStringView text)
{
    QString number = text.toString();
    number.replace(u',', u'.');
    // Starts at 0, so the result is 0 whenever scan_double leaves it untouched.
    double value = 0;
    scan_double(number, value);
    return value;
}

int console_positions(QStringView text)
{
    int32_t count = 0;
    scan_int(text, count);
    // Example: "20" gives 12, and "-3" gives 0.
    return std::clamp(count, 0, Chart_Positions);
}

std::array<double, 4> console_channel_values(QStringView reply, const std::array<double, 4>& multipliers)
{
    std::array<double, 8> a{};
    C_Scanner reader(without_echo(reply.toString(), u'M'));
    // Stops at the first number that does not read, so the rest of `a` keeps 0.
    for (double& v : a)
        if (!reader.real(v))
            break;
    std::array<double, 4> values{};
    for (size_t k = 0; k < 4; ++k)
        values[k] = std::sqrt(a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1]) * multipliers[k];
    return values;
}

void place_measurement(std::array<int32_t, 4>& index, Bar_Table& bars, const std::array<double, 4>& values,
                       int positions, bool four_channels)
{
    if (index[0] >= positions) {
        index[0] = 0;
        bars = {};
    }
    if (four_channels) {
        for (size_t k = 1; k < 4; ++k)
            if (index[k] >= positions)
                index[k] = 0;
        // This is also true on the very first call, when every index is 0. Example with four
        // channels and 12 positions: {12,…} becomes {0,3,6,9}, the reading fills bars[0][1],
        // [1][4], [2][7] and [3][10], and the indices end as {1,4,7,10}.
        if (index[0] == 0)
            index = {0, 3, 6, 9};
    } else {
        if (index[1] >= positions)
            index[1] = 0;
        // With 12 positions the indices become {0,6,0,0}. Channels 2 and 3 are not wrapped here
        // and are kept in range only by the bound check below.
        if (index[0] == 0)
            index = {0, positions / 2, 0, 0};
    }
    for (size_t k = 0; k < 4; ++k) {
        // An index outside the chart (a pass longer than it) fills no bar.
        if (index[k] >= 0 && index[k] < Chart_Positions)
            bars[k][size_t(index[k]) + 1] = std::trunc(values[k]);
        ++index[k];
    }
}

void apply_identity(QStringView reply, int& positioning_mode, QString& version)
{
    static const char* const console_order[] = {"ZUNA V4.0", "ZUNA V3.1", "ZUNA V3.0", "ZUNA V3.2",
                                                "ZUNA V3.3", "ZUNA V3.5", "ZUNA V4.4", "ZUNA V3.4"};
    // Each identity found is applied, so the last one in this list that the reply contains
    // decides.
    for (const char* identity : console_order) {
        if (!reply.contains(QLatin1String(identity)))
            continue;
        for (const Instrument_Model& model : instrument_models()) {
            if (model.identity != QLatin1String(identity))
                continue;
            positioning_mode = model.positioning_mode;
            if (!model.version.isEmpty())
                version = model.version;
        }
    }
}

void apply_parameters(QStringView reply, const QString& version, std::array<int64_t, 6>& parameters,
                      std::array<int64_t, 4>& dark)
{
    Parameters_Form form = Parameters_Form::None;
    if (version == "3.3" || version == "3.5")
        form = Parameters_Form::Short;
    else if (version == "4.4" || version == "3.4")
        form = Parameters_Form::Long;
    Device_Parameters read;
    // Seeding `read` with the current values lets whatever the reply lacks keep its value.
    read.parameters = parameters;
    read.dark = dark;
    read_parameters(reply, form, read);
    parameters = read.parameters;
    dark = read.dark;
}

QString shown_command(const QString& command)
{
    const qsizetype end = command.indexOf(u'\r');
    return end < 0 ? QString() : command.left(end);
}

QString steps_in_move_reply(const QString& reply)
{
    C_Scanner reader(reply);
    QString word, steps;
    // Example: "S 120 ok" gives "120".
    return reader.word(word) && reader.word(steps) ? steps : QString();
}
