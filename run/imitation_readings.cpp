/*
 * Turns the imitation file's text into one four-value reading per tube, taking lines in tube
 * order.
 */
#include "run/imitation_readings.h"

#include "platform/text/c_scan.h"
#include "platform/text/cp1251.h"
#include "platform/text/string_list.h"

#include <algorithm>

std::vector<Imitated_Reading> imitation_readings(const QByteArray& bytes, int tubes)
{
    const QStringList lines = list_from_text(from_cp1251(bytes));
    std::vector<Imitated_Reading> readings(size_t(std::max(tubes, 0)), Imitated_Reading{});
    for (size_t tube = 0; tube < readings.size(); ++tube) {
        Imitated_Reading& r = readings[tube];
        C_Scanner numbers(line_or(lines, qsizetype(tube), QString()));
        // Each value is scanned only when the one before it scanned; r starts as all zeros.
        numbers.integer(r[0]) && numbers.integer(r[1]) && numbers.integer(r[2]) && numbers.integer(r[3]);
    }
    return readings;
}
