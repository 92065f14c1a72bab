// Any byte string read as the operators' list and written back: never a
// crash, never more than the entries it read.
#include "app/protocol_dat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Protocol_Dat_Entries entries = read_protocol_dat(bytes);
    QStringList operators;
    for (const QString& entry : entries)
        operators << entry.section(' ', 0, 0, QString::SectionSkipEmpty);
    const QByteArray written = protocol_dat_bytes(entries, operators);
    if (written.count('\n') > Max_Operator_Entries)
        std::abort();
    return 0;
}
