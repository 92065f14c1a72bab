/*
 * Judges the instrument in the self test. Readings become scaled amplitudes and are compared with
 * reference values taken from a parameters reply. That outcome is combined with the link status
 * into a verdict, which verdict_box turns into message text and icon flags. next_progress steps
 * the test's progress count.
 */
#include "service/device_test.h"

#include "platform/widgets/message_boxes.h"
#include "run/instrument_protocol.h"

#include <algorithm>
#include <cmath>

namespace {

// Squared in floating point: readings of any 64-bit size cannot overflow.
double amplitude(int64_t a, int64_t b)
{
    return std::sqrt(double(a) * double(a) + double(b) * double(b));
}

} // namespace

std::array<double, Test_Channels> scaled_amplitudes(const std::array<int64_t, 8>& reading,
                                                    const Channel_Scaling& scaling)
{
    std::array<double, Test_Channels> values{};
    for (int k = 0; k < Test_Channels; ++k) {
        const bool fam = k == 0;
        // Channel 0 uses the Fam coefficient and offset, and every other channel uses the Hex
        // ones. Example: the pair 6 and 8 with coefficient 1.5 and offset 10 gives 10 × 1.5 + 10 =
        // 25.
        values[size_t(k)] = amplitude(reading[size_t(2 * k)], reading[size_t(2 * k + 1)])
                                * (fam ? scaling.coef_fam : scaling.coef_hex)
                            + (fam ? scaling.offset_fam : scaling.offset_hex);
    }
    return values;
}

std::array<int64_t, Test_Channels> reference_values(QStringView reply)
{
    Device_Parameters parameters;
    // The reply is read in the long form, and only its dark values serve as the references.
    read_parameters(reply, Parameters_Form::Long, parameters);
    return parameters.dark;
}

bool cover_closed(QStringView reply)
{
    // Only an exact 0 counts as closed; the fallback -1 or any other number does not.
    return read_number(reply, -1) == 0;
}

int dirty_channel(const Test_Values& values, const std::array<int64_t, Test_Channels>& references)
{
    for (int k = 0; k < Test_Channels; ++k) {
        const double largest = *std::max_element(values[size_t(k)].begin(), values[size_t(k)].end());
        // Returns the first channel whose truncated maximum lies 6 or more above its reference.
        // Example: a maximum of 1005.7 against 999 gives 1005 − 999 = 6, so the channel is dirty.
        if (std::trunc(largest) - double(references[size_t(k)]) >= 6)
            return k;
    }
    return -1;
}

Test_Verdict test_verdict(int64_t link_status, bool dirty)
{
    // A bad link outranks dirt, and No_Reply is never returned here.
    if (link_status != 0)
        return Test_Verdict::Bad_Link;
    return dirty ? Test_Verdict::Dirty : Test_Verdict::Correct;
}

Verdict_Box verdict_box(Test_Verdict verdict, int language)
{
    // Language 0 selects the Russian text; any other value selects the English.
    const bool russian = language == 0;
    switch (verdict) {
    case Test_Verdict::Bad_Link:
        return {russian ? "Плохое USB соединение! Возможно искажение результатов!"
                        : "Bad USB-connection! Possible incorrect result!",
                MB_OK | MB_ICONERROR};
    case Test_Verdict::Dirty:
        return {russian ? "Показания прибора недостоверны! Возможно прибор нуждается в чистке!"
                        : "The result is incorrect! Possible, the device needs for cleaning",
                MB_OK | MB_ICONWARNING};
    case Test_Verdict::Correct:
        return {russian ? "Показания прибора удовлетворяют точностным требованиям! Прибор готов к работе!"
                        : "The result is correct! The device is ready!",
                MB_OK | MB_ICONINFORMATION};
    case Test_Verdict::No_Reply:
        break;
    }
    // An instrument that stopped answering is no ready instrument: the
    // detection's words for a silent instrument.
    return {russian ? "Внимание!       Прибор не отвечает на команды...\r\n\n\t\t1. Прибор выключен\r\n\t\t2. "
                      "Отсутствует связь с прибором\r\n\t\t3. Com_порт уже используется другим приложением"
                    : "Warning!      Device does not reply...\r\n\n\t\t1. Device is off\r\n        2. Device is "
                      "not connected\r\n        3. Com_Port is already used by another application",
            MB_OK | MB_ICONERROR};
}

int next_progress(int position, int maximum)
{
    // Counts from 1 up to maximum − 1 and then wraps. With maximum 10, position 8 gives 9 and
    // position 9 gives 1. With a maximum of 1 or less, any position from 0 gives 1.
    return (position >= maximum - 1 ? 0 : position) + 1;
}
