// Any bytes as "Data_imitation.txt": never a crash, one reading per tube,
// and the readings written out as the file's lines read back the same.
#include "platform/text/cp1251.h"
#include "run/detection_run.h"
#include "run/imitation_readings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<Imitated_Reading> readings = imitation_readings(bytes, Load_Tubes);
    if (readings.size() != size_t(Load_Tubes))
        std::abort();
    QString text;
    for (const Imitated_Reading& r : readings)
        text += QString("%1 %2 %3 %4\r\n").arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]);
    if (imitation_readings(to_cp1251(text), Load_Tubes) != readings)
        std::abort();
    return 0;
}
