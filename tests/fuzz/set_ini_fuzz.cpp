// Any byte string read as a settings file: never a crash, and what was read
// survives being written and read again.
#include "app/set_ini.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto read = read_set_ini(bytes, Global_Data{});
    if (!read)
        return 0;
    const QByteArray written = set_ini_bytes(*read);
    const auto again = read_set_ini(written, Global_Data{});
    if (!again || set_ini_bytes(*again) != written)
        std::abort();
    return 0;
}
